/*
 * Tracks completion and runs each callback once, either from complete() or at once when registered
 * late.
 */
#include "engine/core/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> fn)
{
    if (!fn) {
        return;
    }
    if (done_) {
        fn(*this);
        return;
    }
    completed_.push_back(std::move(fn));
}

void AsyncOperation::setProgress(float p)
{
    progress_ = std::clamp(p, 0.0f, 1.0f);
}

void AsyncOperation::complete()
{
    if (done_) {
        return;
    }
    // Set before the callbacks run, so one that registers another runs it immediately and a nested
    // complete() returns.
    done_ = true;
    progress_ = 1.0f;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) {
        fn(*this);
    }
}

}  // namespace engine
