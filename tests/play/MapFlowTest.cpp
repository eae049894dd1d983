// Chapter maps and side modes: what is unloaded and loaded, where the party stands, and that every wait
// passes only on the scene it loaded.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "account/ServerSaveBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "framework/MapInfoBase.h"
#include "play/MapInfo.h"
#include "play/PvPMgr.h"

namespace {

using engine::Vector3;

// Takes the driver through map changes: an account is made, the in-game scene started, the first
// map settled, then another map or mode is asked for and the loaded scenes and the place of hero
// 13 are checked. Account has to come before Start, because the driver begins loading the
// account's map as it wakes. SettleMap then covers the scene load and the placing of the party a
// second later. MapInfo::Instance() is null between two maps, so StartPoint needs a settled map.
class MapFlowTest : public playtest::PlayTest {
protected:
    /// The start point `stage` of the registered map, in world space.
    Vector3 StartPoint(int stage) { return MapInfo::Instance()->m_arrStartPoint[static_cast<std::size_t>(stage)]->transform().position(); }
    bool Loaded(const char* scene) { return world().sceneByName(scene) != nullptr; }
    /// Distance on the ground plane: the agent settles the body on the mesh below the point.
    static float Ground(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude(); }
};

TEST_F(MapFlowTest, TheFirstLoadPlacesTheMainHeroOnTheStagesStartPoint)
{
    // Chapter picks the scene and stage the start point, counted from 0: chapter 2, stage 3 gives
    // Chapter_1_1_2 and StartPoint(2).
    Account(2, 3);
    Start();
    SettleMap();
    ASSERT_TRUE(Loaded("Chapter_1_1_2"));
    EXPECT_EQ(MapInfo::Instance()->gameObject().scene()->name(), "Chapter_1_1_2");
    EXPECT_LT(Ground(Hero(13).GetPosition(false), StartPoint(2)), 0.01f);
    for (const std::string& line : errorLines()) {
        EXPECT_EQ(line.find("MainToIngame"), std::string::npos) << line;
        EXPECT_EQ(line.find("Resource not found"), std::string::npos) << line;
    }
}

TEST_F(MapFlowTest, ClearingTheFifthMapStartsTheNextRepeatOnMapOne)
{
    // Repeat 3 rises to 4, while 20 stays 20: the second case holds the upper bound.
    struct Case {
        int repeat;
        int expectedRepeat;
    };
    for (const Case c : {Case{3, 4}, Case{20, 20}}) {
        // A fresh world has to be given the fixture constructor's registrations again before the
        // account and the scene are made.
        restartWorld();
        GameLayers::Register(world());
        engine::SceneFile::RegisterAssets(world());
        TableBase::Instance();
        MainToIngame::RegisterScene(world());
        SC_UserInfo& account = Account(5, 15, c.repeat);
        MainToIngame& d = Start();
        SettleMap();
        ASSERT_TRUE(Loaded("Chapter_1_1_5"));

        // The HUD's buff countdown marks Shop every second; only what the map change marks is looked at.
        ServerSaveBase::list_serversave().clear();
        // No frame runs between this call and the checks below, so they see what the call itself
        // does: records dropped, chapter and stage back to 1 and the repeat raised while the old
        // scene is still to be replaced.
        d.Go_NextMap();
        // The old map's records are forgotten at once.
        EXPECT_EQ(MapInfo::Instance(), nullptr);
        EXPECT_EQ(MonsterInfo::Instance(), nullptr);
        EXPECT_TRUE(d.CallNextMap);
        EXPECT_EQ(account.Common->Repeat, c.expectedRepeat);
        EXPECT_EQ(account.Common->Chapter, 1);
        EXPECT_EQ(account.Common->Stage, 1);
        EXPECT_EQ(d.curMap, 1);
        EXPECT_EQ(ServerInfo::Instance()->eCurrentSave, eServerSave::a1_Common);
        EXPECT_TRUE(ServerSaveBase::list_serversave().empty());

        SettleMap();
        EXPECT_FALSE(Loaded("Chapter_1_1_5"));
        ASSERT_TRUE(Loaded("Chapter_1_1_1"));
        EXPECT_FALSE(d.CallNextMap);
        EXPECT_LT(Ground(Hero(13).GetPosition(false), StartPoint(0)), 0.01f);
    }
}

TEST_F(MapFlowTest, GoMapToTheSameMapDoesNothingAndDuringAChangeOnlyIdlesTheParty)
{
    Account(1, 1);
    MainToIngame& d = Start();
    SettleMap();
    // Map 1 is already current. The MapInfo record still being there shows that no unload was
    // begun.
    d.Go_Map(1);
    EXPECT_FALSE(d.CallNextMap);
    EXPECT_NE(MapInfo::Instance(), nullptr);

    d.Go_Map(2);
    ASSERT_TRUE(d.CallNextMap);
    // UIIdle is set by hand so that the refused call leaves a trace: Go_Map(3) puts the hero back
    // to Idle but leaves curMap at 2.
    Hero(13).m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
    d.Go_Map(3);
    EXPECT_EQ(d.curMap, 2);
    EXPECT_TRUE(Hero(13).m_cAction->IsState(eAction::Idle));
    SettleMap();
    EXPECT_TRUE(Loaded("Chapter_1_1_2"));
    // Map 3 must be absent even after settling: the request made during the change is dropped, not
    // queued.
    EXPECT_FALSE(Loaded("Chapter_1_1_3"));
    EXPECT_FALSE(Loaded("Chapter_1_1_1"));
}

TEST_F(MapFlowTest, ATimeAttackStartsWhereItsRowsMapSaysAndTheReturnReinitialisesTheParty)
{
    Account(1, 1);
    MainToIngame& d = Start();
    SettleMap();
    d.GoTimeAttack(10);  // row 10 plays map 4
    EXPECT_TRUE(MonsterInfo::Instance()->m_bStop);
    stepSeconds(2.1);
    // Passes when the chapter scene is gone and also when it can still be found but is no longer
    // loaded.
    EXPECT_FALSE(Loaded("Chapter_1_1_1") && world().sceneByName("Chapter_1_1_1")->isLoaded());
    EXPECT_EQ(d.m_eGameMode, eGameMode::TimeAttak);
    SettleMap();
    ASSERT_TRUE(Loaded("TimeAttack_4"));
    EXPECT_LT(Ground(Hero(13).transform().localPosition(), Vector3(63.84f, 0.0f, 45.82f)), 0.01f);
    EXPECT_FALSE(MonsterInfo::Instance()->m_bStop);

    // The mode's waves running out asks for the next map: the mode goes on, no chapter is loaded beside it.
    d.Go_NextMap();
    SettleMap();
    EXPECT_EQ(d.m_eGameMode, eGameMode::TimeAttak);
    EXPECT_FALSE(d.CallNextMap);
    EXPECT_TRUE(Loaded("TimeAttack_4"));
    EXPECT_FALSE(Loaded("Chapter_1_1_1") || Loaded("Chapter_1_1_2"));

    // One hit point is far from full, so the full health checked after the return can come only
    // from the party being set up again.
    Hero(13).Set_HP(1.0);
    d.Go_MainMap();
    stepSeconds(3.1);
    EXPECT_EQ(d.m_eGameMode, eGameMode::Main);
    EXPECT_EQ(d.m_eBeforeGameMode, eGameMode::TimeAttak);
    SettleMap();
    EXPECT_FALSE(Loaded("TimeAttack_4"));
    ASSERT_TRUE(Loaded("Chapter_1_1_1"));
    EXPECT_DOUBLE_EQ(Hero(13).Get_HP(), Hero(13).Get_MaxHP());
    EXPECT_LT(Ground(Hero(13).GetPosition(false), StartPoint(0)), 0.01f);
}

TEST_F(MapFlowTest, AfterADuelThePartyIsTheOneBeforeItInOrder)
{
    SC_UserInfo& account = Account(1, 1);
    // Account makes hero 13 the sole owned hero, so 7 and 3 are marked as obtained before they
    // join. The list is indexed by id - 1.
    for (const int id : {7, 3}) {
        (*account.PC)[static_cast<std::size_t>(id - 1)].Obtained = true;
    }
    // The duel deck 13, 9, 1 shares just its first hero with the party 13, 7, 3, so a party left
    // over from the duel would show. The party is also not in id order, so a return that sorted it
    // would fail.
    account.Common->PvPJoin1 = 13;
    account.Common->PvPJoin2 = 9;
    account.Common->PvPJoin3 = 1;
    MainToIngame& d = Start();
    SettleMap();
    d.SetJoin(7, true, Vector3::zero());
    d.SetJoin(3, true, Vector3::zero());
    const std::vector<int> before = d.list_UsePc;
    ASSERT_EQ(before, (std::vector<int>{13, 7, 3}));

    d.GoPvP(5, -1);
    stepSeconds(2.1);
    SettleMap();
    ASSERT_NE(PvPMgr::Instance(), nullptr);
    EXPECT_EQ(d.list_UsePc, (std::vector<int>{13, 9, 1}));
    EXPECT_LT(Ground(Hero(13).transform().localPosition(), PvPMgr::Instance()->arrStartPosition[0]->transform().position()), 0.01f);

    d.Go_MainMap();
    stepSeconds(3.1);
    SettleMap();
    EXPECT_EQ(d.list_UsePc, before);
    EXPECT_TRUE(Loaded("Chapter_1_1_1"));
    EXPECT_FALSE(Loaded("PvP"));
}

TEST_F(MapFlowTest, ADuelWaitsForItsOwnSceneAndAManagerThatWakesLate)
{
    // An arena whose manager's object wakes only when the test says so.
    engine::SceneObject* lateManager = nullptr;
    // The builder runs when the duel loads its scene, and lateManager is set there by reference.
    // It stays null until then, so the later null check also proves that the arena was loaded.
    world().registerScene("PvP", [&](engine::Scene&) {
        engine::World& w = engine::World::current();
        engine::SceneObject& map = w.createObject("Map");
        engine::SceneObject& start = w.createObject("Start_01");
        start.transform().setPosition(Vector3(8.0f, 0.0f, 0.0f));
        MapInfo& info = map.addComponent<MapInfo>();
        info.m_arrStartPoint.emplace_back(&start);
        engine::SceneObject& manager = w.createObject("PvPMgr");
        // Deactivated before the component is added; in the other order PvPMgr would join an
        // active object and could wake at once.
        manager.setActive(false);
        manager.addComponent<PvPMgr>().arrStartPosition.emplace_back(&start);
        lateManager = &manager;
    });
    Account(1, 1).Common->PvPJoin1 = 13;
    MainToIngame& d = Start();
    SettleMap();
    d.GoPvP(1, 2);
    stepSeconds(2.1);
    // The chapter map's record was forgotten with its unload; the arena's record alone does not do.
    stepSeconds(3.0);
    EXPECT_EQ(d.m_eGameMode, eGameMode::PvP);
    // Some 5.1 s after the request the list of the party before the duel is still empty, so the
    // set-up has not run although the arena's MapInfo exists. It is filled within 1.1 s of the
    // manager waking.
    EXPECT_TRUE(d.listBeforeUse.empty());
    ASSERT_NE(lateManager, nullptr);
    lateManager->setActive(true);
    stepSeconds(1.1);
    EXPECT_EQ(d.listBeforeUse, std::vector<int>{13});
    EXPECT_TRUE(Hero(13).m_cAction->IsState(eAction::UIIdle));
}

}  // namespace
