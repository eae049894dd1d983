/*
 * Keeps notifications in memory and shows them as log lines. schedule() inserts into a list sorted
 * by due time; pump() moves the due entries to the displayed list and logs them. The mutex guards
 * both lists, the id counter and the permission, while two atomics carry the frame's time to
 * schedule() and the earliest due time to pump(). Each change of the schedule refreshes that
 * earliest time under the lock, or pump() would miss entries.
 */
#include "services/LocalNotificationsStandIn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace services {

namespace {

// Texts may come from a push message: control characters are escaped so a line stays one line.
std::string printable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative without the cast and
        // be escaped as a control character.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Reads the clock here so that a notification scheduled before the first pump() has a time to
// count from.
LocalNotificationsStandIn::LocalNotificationsStandIn(engine::World& world)
    : world_(world), nowMs_(world.clock().wallUtcMilliseconds())
{
}

void LocalNotificationsStandIn::cancelAllDisplayed()
{
    const std::lock_guard lock(mutex_);
    displayed_.clear();
}

void LocalNotificationsStandIn::cancelAllScheduled()
{
    const std::lock_guard lock(mutex_);
    scheduled_.clear();
    firstDueMs_.store(std::numeric_limits<std::int64_t>::max(), std::memory_order_relaxed);
}

int LocalNotificationsStandIn::schedule(const LocalNotification& notification)
{
    // NaN, infinite and negative delays become 0. The cap of 1.0e12 seconds makes 1.0e15
    // milliseconds, so the rounding and the sum below stay within 64 bits.
    const double delay = std::isfinite(notification.delaySeconds) && notification.delaySeconds > 0.0
                             ? std::min(notification.delaySeconds, 1.0e12)
                             : 0.0;
    const std::lock_guard lock(mutex_);
    if (!permitted_) {
        return 0;
    }
    // With nowMs_ at 10000, a delay of 2.5 falls due at 12500. A refusal above uses up no id.
    ScheduledNotification entry{nextId_++, notification,
                                nowMs_.load(std::memory_order_relaxed) + static_cast<std::int64_t>(std::llround(delay * 1000.0))};
    // Inserts behind entries with the same due time, so equal ones show in the order they were
    // scheduled.
    const auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), entry.dueUtcMilliseconds,
                                     [](std::int64_t due, const ScheduledNotification& n) { return due < n.dueUtcMilliseconds; });
    scheduled_.insert(at, std::move(entry));
    firstDueMs_.store(scheduled_.front().dueUtcMilliseconds, std::memory_order_release);
    return nextId_ - 1;
}

void LocalNotificationsStandIn::setPermitted(bool permitted)
{
    const std::lock_guard lock(mutex_);
    permitted_ = permitted;
}

std::vector<ScheduledNotification> LocalNotificationsStandIn::scheduled() const
{
    const std::lock_guard lock(mutex_);
    return scheduled_;
}

std::vector<ScheduledNotification> LocalNotificationsStandIn::displayed() const
{
    const std::lock_guard lock(mutex_);
    return displayed_;
}

void LocalNotificationsStandIn::pump(std::int64_t nowUtcMilliseconds)
{
    nowMs_.store(nowUtcMilliseconds, std::memory_order_relaxed);
    if (firstDueMs_.load(std::memory_order_acquire) > nowUtcMilliseconds) {
        return;
    }
    std::vector<ScheduledNotification> due;
    {
        const std::lock_guard lock(mutex_);
        const auto end = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const ScheduledNotification& n) {
            return n.dueUtcMilliseconds > nowUtcMilliseconds;
        });
        // Copied out so that the log lines are written after the lock is released.
        due.assign(scheduled_.begin(), end);
        scheduled_.erase(scheduled_.begin(), end);
        firstDueMs_.store(scheduled_.empty() ? std::numeric_limits<std::int64_t>::max() : scheduled_.front().dueUtcMilliseconds,
                          std::memory_order_relaxed);
        displayed_.insert(displayed_.end(), due.begin(), due.end());
    }
    for (const auto& n : due) {
        world_.log().info("Local notification shown: " + printable(n.notification.title) + " - " +
                          printable(n.notification.text));
    }
}

}  // namespace services
