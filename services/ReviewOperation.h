#pragma once
// A step of the in-app review flow that finishes in a later frame.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace services {

/// What a review-flow request hands to the launch. Used once.
struct ReviewInfo {
    std::uint64_t id = 0;
};

/// A review request or launch: routines wait on it (engine::WaitAsync) or add completion callbacks.
/// Once done, error() is empty on success, and a request carries its info().
class ReviewOperation final : public engine::AsyncOperation {
public:
    /// Empty on success; the reason otherwise. [Valid once done]
    const std::string& error() const { return error_; }
    /// The review information of a successful request. [Valid once done]
    const std::optional<ReviewInfo>& info() const { return info_; }

    /// Ends the operation with success (and the info of a request). Called by the service.
    void succeed(std::optional<ReviewInfo> info = std::nullopt);
    /// Ends the operation with an error. Called by the service. [Limit: error not empty]
    void fail(std::string error);

private:
    std::string error_;
    std::optional<ReviewInfo> info_;
};

}  // namespace services
