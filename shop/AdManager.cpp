/*
 * Serves one rewarded advert at a time from three networks and pays the caller's action on the
 * main thread. Show_Ad() stores the action and tries the networks in turn, while their callbacks
 * only write flags into the Shared state. Update() consumes those flags each frame: it reloads
 * closed adverts, then runs the action or shows the not-ready toast. Start() must have created the
 * network objects before an advert of A or B can be shown.
 */
#include "shop/AdManager.h"

#include "account/SC_Shop.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "services/AdNetworkA.h"
#include "services/AdNetworkB.h"
#include "services/AdNetworkC.h"
#include "services/RewardedAdA.h"
#include "services/RewardedVideoB.h"
#include "services/RewardedVideoBListener.h"
#include "services/Services.h"
#include "shop/ShopPurchase.h"

// The callbacks may come on any thread: they only store values here, and the per-frame step acts.
struct AdManager::Shared {
    // Holds only the latest result; Update() swaps it back to Nothing as it reads it, so one
    // stored result is handled once.
    std::atomic<int> CanGetReward{AdManager::Nothing};
    std::atomic<bool> isLoaded{false};
    // Set when an advert closes and consumed by Update(). A and B have separate flags because each
    // network's object is replaced on its own.
    std::atomic<bool> reloadA{false};
    std::atomic<bool> reloadB{false};
};

// Network B's callbacks for the current video.
class AdManager::VideoListener : public services::RewardedVideoBListener {
public:
    // Holds the shared state rather than the manager, so a callback arriving after the manager is
    // gone still writes to live memory.
    explicit VideoListener(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    void onRewardedVideoDidLoad() override { shared_->isLoaded = true; }
    // Only a video watched to its end pays; closing early gives nothing.
    void onRewardedVideoDidSucceed() override { shared_->CanGetReward = AdManager::Rewarded; }
    void onRewardedVideoDidClose() override { shared_->reloadB = true; }

private:
    std::shared_ptr<Shared> shared_;
};

// Null both when no manager is current and when the current one is of another class, because the
// cast is dynamic.
AdManager* AdManager::Instance()
{
    return dynamic_cast<AdManager*>(AdManagerBase::Current());
}

// Both components sit on one object that survives scene loads, so the action and the loaded
// adverts are not lost when the scene changes.
void AdManager::InstallStartupHook(engine::World& world)
{
    world.addStartupHook([&world] {
        engine::SceneObject& object = world.createObject("AdManager");
        object.addComponent<AdManager>();
        object.addComponent<ShopPurchase>();
        world.dontDestroyOnLoad(object);
    });
}

AdManager::AdManager() : shared_(std::make_shared<Shared>()), listener_(std::make_shared<VideoListener>(shared_)) {}

AdManager::~AdManager() = default;

int AdManager::CanGetReward() const
{
    return shared_->CanGetReward.load();
}

bool AdManager::isLoaded() const
{
    return shared_->isLoaded.load();
}

// The identifiers are read here because Start() passes them to the networks.
void AdManager::Awake()
{
    AdManagerBase::Awake();
    const engine::Settings& settings = world().settings();
    appId = settings.getString("AdNetworkAAppId", "app-a");
    adUnitId = settings.getString("AdNetworkAUnitId", "rewarded-a");
    placementB = settings.getString("AdNetworkBPlacement", "rewarded-b");
    gameId = settings.getString("AdNetworkCGameId", "game-c");
}

// Each network is initialized before it is asked for an advert, and the listener is added to
// network C before its initialization so that no early event is missed.
void AdManager::Start()
{
    services::Services& hub = services::Services::of(world());
    hub.adNetworkA().initialize(appId);
    RequestRewardedAd();
    hub.adNetworkB().initialize();
    LoadRewardedVideo();
    hub.adNetworkC().addListener(*this);
    listening_ = true;
    hub.adNetworkC().initialize(gameId);
}

void AdManager::OnDestroy()
{
    // Start() may not have run yet, so the listener is removed only if it was added.
    if (listening_) {
        services::Services::of(world()).adNetworkC().removeListener(*this);
        listening_ = false;
    }
    if (rewardedVideoAd) {
        rewardedVideoAd->dispose();
        rewardedVideoAd.reset();
    }
}

void AdManager::RequestRewardedAd()
{
    m_rewardedAd = services::Services::of(world()).adNetworkA().createRewardedAd(adUnitId);
    // The callbacks capture this copy and not the manager itself, so they stay valid if they
    // outlive it.
    std::shared_ptr<Shared> shared = shared_;
    m_rewardedAd->setOnAdLoaded([] {});
    m_rewardedAd->setOnAdFailedToLoad([](const services::AdError&) {});
    m_rewardedAd->setOnAdOpening([] {});
    m_rewardedAd->setOnAdFailedToShow([](const services::AdError&) {});
    m_rewardedAd->setOnUserEarnedReward([shared](const services::AdReward&) { shared->CanGetReward = Rewarded; });
    m_rewardedAd->setOnAdClosed([shared] { shared->reloadA = true; });
    m_rewardedAd->load();
}

void AdManager::LoadRewardedVideo()
{
    // Cleared before the new video exists; clearing it after load() could wipe out a load report
    // that had already come in.
    shared_->isLoaded = false;
    rewardedVideoAd = services::Services::of(world()).adNetworkB().createRewardedVideo(placementB, *listener_);
    rewardedVideoAd->load();
}

// Starts a request; a new call replaces an action that has not run yet. The result arrives through
// Update(), so the action does not run inside this call.
void AdManager::Show_Ad(engine::Action<> _act)
{
    Act_AfterAD = std::move(_act);
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    // Owners of the advert remover get the reward without an advert. It still goes through
    // Update(), so the action and the daily mission step run as after a watched advert.
    if (account != nullptr && account->Shop && account->Shop->ADRemover()) {
        shared_->CanGetReward = Rewarded;
        return;
    }
    // A result left from an earlier request must not pay for this one, and the fallback chain has
    // to start afresh.
    shared_->CanGetReward = Nothing;
    ShowNetworkC = false;
    if (ShowFirstNetworkA()) {
        Show_AD_NetworkA();
    } else {
        Show_AD_NetworkB();
    }
}

// Shows A's advert if loaded, else falls back. Example with A first and nothing loaded: A sets
// ShowNetworkC and calls B, B finds it set and calls C. The flag is what stops A and B from
// calling each other endlessly.
void AdManager::Show_AD_NetworkA()
{
    if (m_rewardedAd && m_rewardedAd->isLoaded()) {
        m_rewardedAd->show();
        return;
    }
    if (ShowNetworkC) {
        Show_AD_NetworkC();
    } else {
        ShowNetworkC = true;
        Show_AD_NetworkB();
    }
}

void AdManager::Show_AD_NetworkB()
{
    if (rewardedVideoAd && shared_->isLoaded) {
        rewardedVideoAd->show();
        // A shown video is used up; the flag stays false until the replacement reports that it has
        // loaded.
        shared_->isLoaded = false;
        return;
    }
    if (ShowNetworkC) {
        Show_AD_NetworkC();
    } else {
        ShowNetworkC = true;
        Show_AD_NetworkA();
    }
}

void AdManager::Show_AD_NetworkC()
{
    ShowNetworkC = false;
    services::AdNetworkC& network = services::Services::of(world()).adNetworkC();
    if (network.isReady(PlacementC)) {
        network.show(PlacementC);
    } else {
        // The end of the chain: no network had an advert, which Update() turns into the toast.
        shared_->CanGetReward = NoAdvert;
    }
}

void AdManager::OnNetworkCReady(const std::string&) {}
void AdManager::OnNetworkCDidError(const std::string&) {}
void AdManager::OnNetworkCDidStart(const std::string&) {}

void AdManager::OnNetworkCDidFinish(const std::string&, services::ShowResult result)
{
    // A skipped or failed advert leaves the result at Nothing, so no reward is paid.
    if (result == services::ShowResult::Finished) {
        shared_->CanGetReward = Rewarded;
    }
}

void AdManager::Update()
{
    // Loads after a close start here, on the main thread, never inside a network's callback.
    if (shared_->reloadA.exchange(false)) {
        RequestRewardedAd();
    }
    if (shared_->reloadB.exchange(false)) {
        if (rewardedVideoAd) {
            rewardedVideoAd->dispose();
        }
        LoadRewardedVideo();
    }
    // Taken in one step, so the same reward cannot be paid again in the next frame.
    int pending = shared_->CanGetReward.exchange(Nothing);
    if (pending == NoAdvert) {
        NotReady_ShowAD();
    } else if (pending == Rewarded) {
        // Moved out and cleared before the call, so that an action which itself calls Show_Ad()
        // keeps the new action it stored.
        engine::Action<> act = std::move(Act_AfterAD);
        Act_AfterAD = {};
        if (act) {
            act();
        }
        After_ShowAD();
    }
}

void AdManager::After_ShowAD()
{
    VoUtil::Set_MyDailyMissionServerData(ePurpose::ShowAD, 1);
}

void AdManager::NotReady_ShowAD()
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(NotReadyText);
    }
}
