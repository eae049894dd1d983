#pragma once
// What the screen tests share: a world with the shipped tables and a live account downloaded from the
// embedded back-end, a HUD that records what the screens ask of it, an advert service under the
// test's control, and helpers that tap widgets by path and pump frames while the back-end answers.

#include <string>
#include <vector>

#include "account/AdManagerBase.h"
#include "account/ObtainPopupBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/ePurpose.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiTesting.h"
#include "framework/InGameUIMgrBase.h"

namespace screentest {

/// A HUD that records the guide-quest counts and the badges the screens set.
class RecordingHud : public InGameUIMgrBase {
public:
    std::vector<std::string> quests;
    std::vector<std::pair<std::size_t, bool>> badges;
    void Add_QuestCount(ePurpose purpose, int count) override;
    void SetBadge(std::size_t index, bool bShow) override { badges.emplace_back(index, bShow); }
};

/// An advert service that keeps the reward action until the test lets the advert pay (or not).
class HeldAdverts : public AdManagerBase {
public:
    std::vector<engine::Action<>> shown;
    void Show_Ad(engine::Action<> _act) override { shown.push_back(std::move(_act)); }
};

/// An obtained-items popup that keeps what it was asked to show.
class RecordingObtainPopup : public ObtainPopupBase {
public:
    std::vector<std::vector<ObtainItem>> shown;
    void Set(const std::vector<ObtainItem>& items, engine::Action<>) override { shown.push_back(items); }
};

class ScreenTest : public engine::testing::WorldTest {
protected:
    ScreenTest();

    /// Logs in to the embedded back-end and downloads a new account (the log-in upkeep fills it).
    void LogInAndDownload(const std::string& credential = "install-secret-screens-0001");
    SC_UserInfo& Account() { return *ServerInfo::Instance()->m_UserInfo; }
    SC_Common& Common() { return *Account().Common; }
    std::string PlayerId() const;
    /// Frames until every back-end call made so far has been answered and the save queue is idle.
    void Settle(int frames = 30);
    /// Runs frames for `seconds` of game and wall-clock time (frames of 1/60 s).
    void Run(double seconds);
    /// Taps by path; fails the test for a path that is not tappable.
    void Tap(const std::string& path);
    /// The toast's text ("" before any).
    std::string Toast() const;
    /// Sets the running guide quest to the first quest row of that purpose.
    void SetGuideQuestPurpose(int purpose);
    /// Runs a server-side function as the logged-in player and returns its result (null on failure).
    nlohmann::ordered_json Function(const std::string& name, const nlohmann::ordered_json& argument = nullptr);
    /// The player's account document as the back-end stores it (from "Get_UserInfo").
    nlohmann::ordered_json StoredDocument();
    /// Runs an operator command against the embedded back-end's database; its exit code.
    int Operator(const std::vector<std::string>& words);

    engine::ui::UiTesting ui{world()};
    RecordingHud* hud = nullptr;
    RecordingObtainPopup* popup = nullptr;
};

}  // namespace screentest
