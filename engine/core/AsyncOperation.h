#pragma once
// Progress of an operation that finishes in a later frame (scene loads, web requests).

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Shared state of an asynchronous operation; routines can wait on it.
class AsyncOperation {
public:
    /// True once the operation has finished (successfully or not).
    bool isDone() const { return done_; }
    /// Progress from 0 to 1.
    float progress() const { return progress_; }
    /// Runs `fn` when the operation finishes (at once if it already has).
    void onCompleted(std::function<void(AsyncOperation&)> fn);

    /// Sets the progress (clamped to 0..1). Called by the operation's owner.
    void setProgress(float p);
    /// Marks the operation finished and runs the completion callbacks. Called by the operation's owner.
    void complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
