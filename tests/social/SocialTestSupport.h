#pragma once
// Helpers of the social screens' tests: a live account over the embedded back-end with seeded
// players, and the texts the screens show.

#include <string>

#include "AccountTestSupport.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/TableBase.h"
#include "data/Table_Localization.h"
#include "engine/ui/UiTesting.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"
#include "tests/services/BackendFrames.h"

namespace socialtest {

/// A HUD that records the guide-quest counts.
class QuestHud : public InGameUIMgrBase {
public:
    std::vector<std::string> quests;
    void Add_QuestCount(ePurpose purpose, int count) override
    {
        quests.push_back(std::string(EnumToName(purpose).value_or("?")) + " " + std::to_string(count));
    }
};

class SocialTest : public accounttest::AccountTest {
protected:
    SocialTest()
    {
        TableBase::Instance();
        hud = &world().createObject("HUD").addComponent<QuestHud>();
        stepFrames();
    }

    /// Logs in as `credential` (a new player on first use) and makes it the game's player.
    std::string LogInAs(const std::string& credential)
    {
        services::Backend& backend = ServerInfo::Backend();
        backend.forgetAllCredentials();
        backend.logIn("social-test-credential-" + credential, true, nullptr);
        services::testing::AnswerFrames(world());
        ServerInfo::Instance()->m_LoginInfo = {{"PlayerId", backend.playerId()}};
        return backend.playerId();
    }
    /// Runs one back-end call of the client and delivers its answer.
    template <class F>
    void Call(F&& call)
    {
        call(ServerInfo::Backend());
        Answer();
    }
    /// A player with a saved Common at the given furthest point, a display name (none when empty)
    /// and a stage post of that point; returns its id.
    std::string SeedStage(const std::string& credential, const std::string& displayName, int repeat, int chapter,
                          int stage)
    {
        const std::string id = LogInAs(credential);
        SC_Common& common = Common();
        common.MaxRepeat = common.Repeat = repeat;
        common.MaxChapter = common.Chapter = chapter;
        common.MaxStage = common.Stage = stage;
        ServerInfo::Instance()->Set_UserInfo(eServerSave::a1_Common, nullptr);
        Answer();
        if (!displayName.empty()) {
            Call([&](services::Backend& b) { b.updateDisplayName(displayName, nullptr); });
        }
        Call([&](services::Backend& b) { b.updateStatistic("Best Stage", common.Get_StagePoint(), nullptr); });
        return id;
    }
    /// A player with a display name (none when empty) whose duel points climb from 1000 to `points`.
    std::string SeedDuel(const std::string& credential, const std::string& displayName, int points)
    {
        const std::string id = LogInAs(credential);
        if (!displayName.empty()) {
            Call([&](services::Backend& b) { b.updateDisplayName(displayName, nullptr); });
        }
        int at = points == 0 ? 0 : 1000;
        Call([&](services::Backend& b) { b.updateStatistic("WeeklyPvP", at, nullptr); });
        while (at != points) {
            at = points > at ? std::min(points, at + 75) : std::max(points, at - 75);
            const int value = at;
            ServerInfo::Backend().updateStatistic("WeeklyPvP", value, nullptr);
        }
        Answer();
        return id;
    }

    static bool IsPending(eServerSave section)
    {
        const std::vector<eServerSave>& pending = ServerSaveBase::list_serversave();
        return std::find(pending.begin(), pending.end(), section) != pending.end();
    }
    static std::string Text(const char* key) { return Table_Localization::GetStringOrMissing(key); }
    static std::string Toast()
    {
        ToastManager* toast = ToastManager::Instance();
        return toast != nullptr && toast->label_Toast ? toast->label_Toast->text() : std::string();
    }

    QuestHud* hud = nullptr;
    engine::ui::UiTesting ui{world()};
};

}  // namespace socialtest
