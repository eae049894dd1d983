#pragma once
// One rewarded advert of network A. A new object is needed for each advert shown.

#include <functional>
#include <mutex>
#include <string>

#include "services/AdTypes.h"

namespace services {

/// The reward network A reports for a watched advert.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

/// A rewarded advert of network A: load it, show it once loaded, and follow its six events.
/// Events may run on any thread; set the handlers before load().
class RewardedAdA {
public:
    virtual ~RewardedAdA() = default;

    /// The advert unit this advert was made for.
    virtual const std::string& adUnitId() const = 0;
    /// Starts loading; answered by the loaded or the failed-to-load event. Ignored while loading or loaded.
    virtual void load() = 0;
    /// True while an advert is loaded and not yet shown.
    virtual bool isLoaded() const = 0;
    /// Shows the loaded advert; answered by opening and closed (with the reward event before closed
    /// when it was watched), or by failed-to-show.
    virtual void show() = 0;

    /// An advert has loaded.
    void setOnAdLoaded(std::function<void()> handler);
    /// No advert could be loaded.
    void setOnAdFailedToLoad(std::function<void(const AdError&)> handler);
    /// The advert has opened full screen.
    void setOnAdOpening(std::function<void()> handler);
    /// The advert could not be shown.
    void setOnAdFailedToShow(std::function<void(const AdError&)> handler);
    /// The player has earned the reward.
    void setOnUserEarnedReward(std::function<void(const AdReward&)> handler);
    /// The advert has closed.
    void setOnAdClosed(std::function<void()> handler);

protected:
    void emitLoaded() const;
    void emitFailedToLoad(const AdError& error) const;
    void emitOpening() const;
    void emitFailedToShow(const AdError& error) const;
    void emitUserEarnedReward(const AdReward& reward) const;
    void emitClosed() const;

private:
    mutable std::mutex mutex_;
    std::function<void()> onLoaded_;
    std::function<void(const AdError&)> onFailedToLoad_;
    std::function<void()> onOpening_;
    std::function<void(const AdError&)> onFailedToShow_;
    std::function<void(const AdReward&)> onUserEarnedReward_;
    std::function<void()> onClosed_;
};

}  // namespace services
