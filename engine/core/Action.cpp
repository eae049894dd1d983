/*
 * Issues process-wide lambda ids, starting at 1 because 0 means none.
 */
#include "engine/core/Action.h"

namespace engine::detail {

std::uint64_t nextActionId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
