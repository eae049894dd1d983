/*
 * Gives Storage its default transactThen(), which runs work and callback on the calling thread,
 * and a per-thread low-priority mark.
 */
#include "server/Storage.h"

namespace server {

namespace {

thread_local bool lowPriority = false;

}  // namespace

void Storage::transactThen(std::function<void(StorageTransaction&)> work,
                           std::function<void(std::exception_ptr)> done)
{
    std::exception_ptr error;
    try {
        transact(work);
    } catch (...) {
        error = std::current_exception();
    }
    // Called outside the try, so an exception from the callback isn't taken for a failed
    // transaction.
    done(error);
}

void Storage::markLowPriorityThread()
{
    lowPriority = true;
}

bool Storage::onLowPriorityThread()
{
    return lowPriority;
}

}  // namespace server
