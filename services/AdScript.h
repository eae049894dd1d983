#pragma once
// The script a stand-in advert network follows: whether each load fills and how each show ends.

#include <deque>
#include <initializer_list>
#include <mutex>

#include "services/AdTypes.h"

namespace services {

/// Queued load and show results, each used once, with defaults once the queues run dry.
/// Thread-safe.
class AdScript {
public:
    /// The next loads fill (true) or find no advert (false), in order.
    void queueLoads(std::initializer_list<bool> fills);
    /// The next shown adverts end so, in order.
    void queueShows(std::initializer_list<AdOutcome> outcomes);
    /// What a load does when nothing is queued (fills by default).
    void setDefaultFill(bool fills);
    /// How a show ends when nothing is queued (watched by default).
    void setDefaultOutcome(AdOutcome outcome);
    /// Empties both queues and restores the defaults.
    void reset();

    /// Takes the next load result.
    bool nextFill();
    /// Takes the next show outcome.
    AdOutcome nextOutcome();

private:
    mutable std::mutex mutex_;
    std::deque<bool> fills_;
    std::deque<AdOutcome> outcomes_;
    bool defaultFill_ = true;
    AdOutcome defaultOutcome_ = AdOutcome::Watched;
};

}  // namespace services
