#pragma once
// A world with the shipped tables, content and in-game scene, and a logged-in account of every hero.

#include <string>
#include <vector>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "play/InGameUIMgr.h"
#include "play/AdventureMenuBase.h"
#include "play/MainToIngame.h"
#include "PlayAccount.h"

namespace playtest {

/// A HUD that records the guide-quest counts it is given.
class RecordingHud : public InGameUIMgr {
public:
    std::vector<ePurpose> counted;
    void Add_QuestCount(ePurpose purpose, int count) override
    {
        for (int i = 0; i < count; ++i) {
            counted.push_back(purpose);
        }
        InGameUIMgr::Add_QuestCount(purpose, count);
    }
};

/// An adventure lobby that records what it was asked to show.
class LobbyStandIn : public AdventureMenuBase {
public:
    std::vector<std::string> calls;
    void Set() override { calls.emplace_back("Set"); }
    void OnClick_TimeAttack() override { calls.emplace_back("TimeAttack"); }
    void OnClick_PVP() override { calls.emplace_back("PVP"); }
    void OnClick_GolVolAttack() override { calls.emplace_back("GolVolAttack"); }
    void OnClick_ChagneDeck() override { calls.emplace_back("ChagneDeck"); }
};

class PlayTest : public engine::testing::WorldTest {
protected:
    PlayTest()
    {
        GameLayers::Register(world());
        engine::SceneFile::RegisterAssets(world());
        TableBase::Instance();
        MainToIngame::RegisterScene(world());
        world().resources().addTemplate(MainToIngame::HudPath,
                                        [](engine::SceneObject& root) { InGameUIMgr::Build<RecordingHud>(root); });
    }

    /// The live account: every hero of the table (level 1), hero 13 owned and in the party, on
    /// repeat `repeat`, map `chapter`, stage `stage`.
    SC_UserInfo& Account(int chapter = 1, int stage = 1, int repeat = 1) { return MakeAccount(chapter, stage, repeat); }

    /// Loads the in-game scene; its driver wakes and starts loading the account's map.
    MainToIngame& Start()
    {
        world().loadScene(MainToIngame::SceneName, engine::LoadSceneMode::Additive);
        return *MainToIngame::Instance();
    }

    /// Runs the frames of a map load: the scene loads in a frame, the party is placed 1 s later.
    void SettleMap() { stepSeconds(1.5); }

    SC_PC& Record(int id) { return (*ServerInfo::Instance()->m_UserInfo->PC)[static_cast<std::size_t>(id - 1)]; }
    PCActor& Hero(int id) { return *MainToIngame::Instance()->m_listPc[static_cast<std::size_t>(id - 1)]; }
    RecordingHud& Hud() { return *dynamic_cast<RecordingHud*>(InGameUIMgr::Instance()); }

};

}  // namespace playtest
