#pragma once
// One rewarded video object of network B.

#include <string>

namespace services {

/// A rewarded video of network B for one placement; its callbacks go to the listener it was made
/// with.
class RewardedVideoB {
public:
    virtual ~RewardedVideoB() = default;

    /// The placement this video was made for.
    virtual const std::string& placementId() const = 0;
    /// Starts loading; answered by did load or did fail with error. Ignored while loading or loaded.
    virtual void load() = 0;
    /// Shows the loaded video; answered by will log impression, then did succeed (when watched to its
    /// end) and did close followed by activity destroyed, or by did fail.
    virtual void show() = 0;
    /// Releases the video: after this returns no further callback starts.
    virtual void dispose() = 0;
};

}  // namespace services
