#pragma once
// The listener interface of advert network C.

#include <string>

namespace services {

/// How a network C advert ended.
enum class ShowResult {
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};

/// Receives network C's callbacks; calls may come on any thread.
class NetworkCListener {
public:
    virtual ~NetworkCListener() = default;

    /// The placement has an advert ready.
    virtual void OnNetworkCReady(const std::string& placementId) = 0;
    /// Something went wrong (no fill, a placement not ready, playback).
    virtual void OnNetworkCDidError(const std::string& message) = 0;
    /// The placement's advert has started.
    virtual void OnNetworkCDidStart(const std::string& placementId) = 0;
    /// The placement's advert has ended with `result`.
    virtual void OnNetworkCDidFinish(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace services
