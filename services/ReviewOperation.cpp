/*
 * Stores the outcome before completing, so whoever is resumed by completion finds error and info
 * already set.
 */
#include "services/ReviewOperation.h"

namespace services {

void ReviewOperation::succeed(std::optional<ReviewInfo> info)
{
    info_ = info;
    error_.clear();
    setProgress(1.0f);
    complete();
}

void ReviewOperation::fail(std::string error)
{
    // An empty error would read as success, so it is replaced.
    error_ = error.empty() ? std::string("Unknown error") : std::move(error);
    info_.reset();
    setProgress(1.0f);
    complete();
}

}  // namespace services
