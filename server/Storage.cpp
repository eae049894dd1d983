#include "server/Storage.h"

namespace server {

namespace {

thread_local bool lowPriority = false;

}  // namespace

void Storage::markLowPriorityThread()
{
    lowPriority = true;
}

bool Storage::onLowPriorityThread()
{
    return lowPriority;
}

}  // namespace server
