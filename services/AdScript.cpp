/*
 * Answers what the next load or show does from two independent first-in, first-out queues, with
 * one mutex guarding both queues and their defaults.
 */
#include "services/AdScript.h"

namespace services {

void AdScript::queueLoads(std::initializer_list<bool> fills)
{
    const std::lock_guard lock(mutex_);
    fills_.insert(fills_.end(), fills.begin(), fills.end());
}

void AdScript::queueShows(std::initializer_list<AdOutcome> outcomes)
{
    const std::lock_guard lock(mutex_);
    outcomes_.insert(outcomes_.end(), outcomes.begin(), outcomes.end());
}

void AdScript::setDefaultFill(bool fills)
{
    const std::lock_guard lock(mutex_);
    defaultFill_ = fills;
}

void AdScript::setDefaultOutcome(AdOutcome outcome)
{
    const std::lock_guard lock(mutex_);
    defaultOutcome_ = outcome;
}

void AdScript::reset()
{
    const std::lock_guard lock(mutex_);
    // All four fields change under one lock, so no caller sees an emptied queue beside an old
    // default.
    fills_.clear();
    outcomes_.clear();
    defaultFill_ = true;
    defaultOutcome_ = AdOutcome::Watched;
}

bool AdScript::nextFill()
{
    const std::lock_guard lock(mutex_);
    if (fills_.empty()) {
        // The default is not used up: after queueLoads({false}), calls return false once, then
        // defaultFill_ each time.
        return defaultFill_;
    }
    const bool fill = fills_.front();
    fills_.pop_front();
    return fill;
}

AdOutcome AdScript::nextOutcome()
{
    const std::lock_guard lock(mutex_);
    if (outcomes_.empty()) {
        return defaultOutcome_;
    }
    // Copied before pop_front(), which destroys the element front() refers to.
    const AdOutcome outcome = outcomes_.front();
    outcomes_.pop_front();
    return outcome;
}

}  // namespace services
