#pragma once
// The game's one rewarded-advert service: shows an advert of one of three networks for a reward
// action and runs the action on the main thread once a network reports the reward.

#include <atomic>
#include <memory>
#include <string>

#include "account/AdManagerBase.h"
#include "engine/core/Action.h"
#include "services/NetworkCListener.h"

namespace services {
class RewardedAdA;
class RewardedVideoB;
}  // namespace services

/// Made with the first scene and kept across scene loads (InstallStartupHook); Instance() is null
/// before that. Network A's and B's objects are replaced after every close.
class AdManager : public AdManagerBase, public services::NetworkCListener {
public:
    /// Network C's placement.
    static constexpr const char* PlacementC = "rewardedVideo";
    /// The toast of a request no network could serve.
    static constexpr const char* NotReadyText = "준비된 광고가 없습니다.\n잠시 후 다시 시도해주세요.";

    /// Pending results: nothing, a reward earned, no advert anywhere.
    static constexpr int Nothing = 0;
    static constexpr int Rewarded = 1;
    static constexpr int NoAdvert = 2;

    /// The service, or null.
    static AdManager* Instance();
    /// Makes the service once the first scene has loaded, kept across loads.
    static void InstallStartupHook(engine::World& world);

    AdManager();
    ~AdManager() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<AdManager>(); }

    /// The reward action of the current request; cleared after it ran.
    engine::Action<> Act_AfterAD;
    /// Network A's application and advert-unit identifiers, network B's placement and network C's
    /// game identifier (settings AdNetworkAAppId, AdNetworkAUnitId, AdNetworkBPlacement, AdNetworkCGameId).
    std::string appId;
    std::string adUnitId;
    std::string placementB;
    std::string gameId;
    /// The request has fallen back once; the next network without an advert hands over to C.
    bool ShowNetworkC = false;

    /// Try network A first (else B), as the log-in's title-data reader sets it.
    bool ShowFirstNetworkA() const { return m_bFirstNetwork; }
    void ShowFirstNetworkA(bool first) { m_bFirstNetwork = first; }
    /// The pending result (Nothing, Rewarded or NoAdvert); written by the networks' callbacks.
    int CanGetReward() const;
    /// Network B has a video loaded.
    bool isLoaded() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show_Ad(engine::Action<> _act) override;

    void OnNetworkCReady(const std::string& placementId) override;
    void OnNetworkCDidError(const std::string& message) override;
    void OnNetworkCDidStart(const std::string& placementId) override;
    void OnNetworkCDidFinish(const std::string& placementId, services::ShowResult result) override;

private:
    struct Shared;
    class VideoListener;

    void RequestRewardedAd();
    void LoadRewardedVideo();
    void Show_AD_NetworkA();
    void Show_AD_NetworkB();
    void Show_AD_NetworkC();
    void After_ShowAD();
    void NotReady_ShowAD();

    /// What the networks' callbacks write; shared with them so that a late callback finds it alive.
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<VideoListener> listener_;
    std::shared_ptr<services::RewardedAdA> m_rewardedAd;
    std::shared_ptr<services::RewardedVideoB> rewardedVideoAd;
    bool listening_ = false;
};
