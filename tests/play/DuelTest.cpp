// The duel: its scoring, the opponent's party, the clock and gauges, the death count, the pay-out, the
// result window and the clean-up.

#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "SideModeTestSupport.h"
#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "engine/core/Preferences.h"
#include "combat/actions/PCPrefabBase.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/UiTesting.h"
#include "play/PvPMgr.h"
#include "play/PvPUIMgr.h"
#include "play/PvP_ResultPopup.h"
#include "tests/services/BackendFrames.h"

namespace {

TEST(DuelScoreTest, PointsByPlacesDeathsAndHp)
{
    struct Case {
        int myRank, enemyRank, dMy, dYou;
        double hpMy, hpYou;
        int expected;
        bool win;
    };
    const Case cases[] = {
        {10, 11, 1, 2, 0, 0, 1049, true},    // 49
        {10, 11, 2, 1, 0, 0, 965, false},    // -35.7 -> -35
        {24, 10, 3, 0, 0, 0, 975, false},    // -25.2 -> -25
        {25, 10, 3, 0, 0, 0, 975, false},    // -24.5, at most -25
        {10, 67, 3, 0, 0, 0, 926, false},    // -74.9 -> -74
        {10, 68, 3, 0, 0, 0, 925, false},    // -75.6 -> -75
        {10, 200, 3, 0, 0, 0, 925, false},
        {1, -1, 0, 0, 9, 5, 1052, true},     // a generated opponent: 52
        {1, 100, 0, 1, 0, 0, 1025, true},    // never less than 25
        {100, 1, 0, 1, 0, 0, 1075, true},    // never more than 75
        {10, 11, 1, 1, 7, 7, 1000, false},   // a draw keeps the points
        {10, 11, 1, 1, 6, 7, 965, false},    // equal deaths: less HP loses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.myRank << " vs " << c.enemyRank << ", deaths " << c.dMy << ":" << c.dYou);
        bool win = false;
        EXPECT_EQ(PvPUIMgr::Score(1000, c.myRank, c.enemyRank, c.dMy, c.dYou, c.hpMy, c.hpYou, win), c.expected);
        EXPECT_EQ(win, c.win);
    }
}

TEST(DuelScoreTest, HeroStonesByLeagueAndOpponentDeaths)
{
    EXPECT_EQ(PvPUIMgr::StoneBase(3600, 2), 1100);
    EXPECT_EQ(PvPUIMgr::StoneBase(3600, 0), 800);
    EXPECT_EQ(PvPUIMgr::StoneBase(3600, 1), 1000);
    EXPECT_EQ(PvPUIMgr::StoneBase(3600, 3), 1300);
    EXPECT_EQ(PvPUIMgr::StoneBonus(1100, 10.0), 110);
    EXPECT_EQ(PvPUIMgr::StoneBonus(1100, 0.5), 5);
}

/// A portrait that records the fighter it shows.
class PortraitStandIn : public PCPrefabBase {
public:
    std::string image;
    PCActor* actor = nullptr;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PortraitStandIn>(); }
    void Set(const std::string& szImg, PCActor* _pcActor) override
    {
        image = szImg;
        actor = _pcActor;
    }
    void ResetPcPrefab() override {}
    void UpdateGold() override {}
};

/// A duel run on the HUD's own duel panel.
class DuelRunTest : public playtest::SideModeTest {
protected:
    DuelRunTest()
    {
        world().resources().addTemplate(InGameUIMgr::PCPrefabPath,
                                        [](engine::SceneObject& root) { root.addComponent<PortraitStandIn>(); });
        lobby = &world().createObject("Lobby").addComponent<playtest::TestLobby>();
    }
    ~DuelRunTest() override { MyValue::ContinuousPvP() = false; }

    /// Starts a duel against deck a, b, c and runs it to the set-up (before the intro's end).
    MainToIngame& StartDuel(int a, int b, int c, int myRank = 10, int enemyRank = 11)
    {
        SC_UserInfo& account = Account();
        account.Common->PvPJoin1 = 13;
        account.Common->PvPJoin2 = 0;
        account.Common->PvPJoin3 = 0;
        account.Common->ProfileName = "Me";
        MainToIngame& d = Start();
        SettleMap();
        Enemy(a, b, c);
        lobby->myRank = myRank;
        lobby->enemyRank = enemyRank;
        lobby->myPoint = 3500;
        d.GoPvP(myRank, enemyRank);
        // 2 s to leave the chapter map, the scene's load, 1 s to place the party.
        stepSeconds(3.1);
        panel = Hud().m_cPvPUIMgr.get();
        EXPECT_EQ(PvPUIMgr::Instance(), panel);
        return d;
    }

    PvPMgr& Arena() { return *PvPMgr::Instance(); }

    PvPUIMgr* panel = nullptr;
    playtest::TestLobby* lobby = nullptr;
};

TEST_F(DuelRunTest, TheOpponentsPartyTheGaugesAndTheClock)
{
    MainToIngame& d = StartDuel(13, 5, 10, 3, -1);
    ASSERT_NE(PvPMgr::Instance(), nullptr);
    ASSERT_EQ(d.m_listEnemyPc.size(), 5u);
    for (std::size_t i = 0; i < d.m_listEnemyPc.size(); ++i) {
        ASSERT_NE(d.m_listEnemyPc[i].get(), nullptr) << i;
        EXPECT_TRUE(d.m_listEnemyPc[i]->m_bEnemy);
        EXPECT_EQ(d.m_listEnemyPc[i]->m_iPcCount, static_cast<int>(i));
        EXPECT_EQ(d.m_listEnemyPc[i]->gameObject().activeSelf(), i < 3) << i;
    }
    EXPECT_EQ(d.m_listEnemyPc[0]->m_iPcIndex, 13);
    EXPECT_EQ(d.m_pEnemyHero.get(), d.m_listEnemyPc[0].get());
    EXPECT_EQ(panel->labelYouRank->text(), "(???위) [E86B6A]Rival");
    EXPECT_EQ(panel->labelMyRank->text(), "[7FC2FF]Me[ffffff] (3위)");
    EXPECT_EQ(panel->spriteYouGage->width(), 567.0f);
    EXPECT_GT(panel->MaxYouAllHp, 0.0);
    EXPECT_TRUE(panel->bStart);
    EXPECT_LT(panel->m_fTime, 60.0f);  // the clock runs from the intro on
    EXPECT_EQ(panel->labelTime->text(), "00:59");

    // Gauges: 63 + 504 x ratio.
    for (const engine::Ref<PCActor>& a : panel->arrYou) {
        if (a) {
            a->Set_HP(0.0);
        }
    }
    panel->UpdateGage();
    EXPECT_EQ(panel->spriteYouGage->width(), 63.0f);
}

TEST_F(DuelRunTest, TheHudsPanelShowsPortraitsTheCountdownAndAurasAndHidesTheRoad)
{
    MainToIngame& d = StartDuel(13, 5, 10);
    InGameUIMgr& hud = Hud();
    EXPECT_TRUE(hud.go_PvP->activeSelf());
    EXPECT_FALSE(hud.m_PCPrefabGrid->gameObject().activeSelf());
    EXPECT_FALSE(hud.m_arrMainUI[0]->activeSelf());

    // Portraits show the fighters in order; empty places are cleared.
    auto* mine = dynamic_cast<PortraitStandIn*>(panel->arrMyPrefab[0].get());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->actor, &Hero(13));
    EXPECT_EQ(mine->image, Hero(13).m_pPlayerData->Prefap);
    EXPECT_EQ(dynamic_cast<PortraitStandIn*>(panel->arrMyPrefab[1].get())->actor, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* theirs = dynamic_cast<PortraitStandIn*>(panel->arrYouPrefab[i].get());
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->actor, d.m_listEnemyPc[i].get()) << i;
    }

    // Both sides stand on their auras.
    const PvPMgr& arena = Arena();
    std::size_t auras = 0;
    for (const auto& aura : arena.listEffect) {
        auras += aura && aura->getComponent<engine::ParticleSystem>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(auras, d.m_listPc.size() + d.m_listEnemyPc.size());

    // The countdown shows at 0.5 s: the first word, then the second takes over, then the third; all have
    // faded by 2.7 s.
    ASSERT_EQ(panel->arrStartTime.size(), 3u);
    const auto alpha = [&](std::size_t i) { return panel->arrStartTime[i]->alpha(); };
    panel->SetPvPUI(10, 11);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    EXPECT_FALSE(panel->goPvPStartTime->activeSelf());
    stepSeconds(0.6);
    EXPECT_TRUE(panel->goPvPStartTime->activeSelf());
    stepSeconds(0.75);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    stepSeconds(1.5);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(alpha(i), 0.0f) << i;
    }
}

TEST_F(DuelRunTest, DeckWithUnknownOrRepeatedHeroesFightsWithout)
{
    MainToIngame& d = StartDuel(13, 999, 13);
    ASSERT_NE(PvPMgr::Instance(), nullptr);
    // Hero 13 once, then the two forms.
    ASSERT_EQ(d.m_listEnemyPc.size(), 3u);
    EXPECT_EQ(d.m_listEnemyPc[0]->m_iPcIndex, 13);
    EXPECT_FALSE(d.m_listEnemyPc[1]->gameObject().activeSelf());
    EXPECT_FALSE(d.m_listEnemyPc[2]->gameObject().activeSelf());
    EXPECT_EQ(panel->MaxYouAllHp, d.m_listEnemyPc[0]->GetMaxHp());
    int lines = 0;
    for (const std::string& line : errorLines()) {
        lines += line.find("PvPMgr: opponent deck hero") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(DuelRunTest, DeathsCountOnlyInTheFightAndThreeEndItOnce)
{
    accounttest::RecordedBackend backend(world());
    MainToIngame& d = StartDuel(13, 5, 10);
    PvPMgr& arena = Arena();
    arena.AddDieCount(true);  // the intro: not counted
    EXPECT_EQ(arena.iYouDieCount, 0);
    stepSeconds(1.5);
    ASSERT_TRUE(arena.bStart);
    d.AddDieCount(true);
    d.AddDieCount(true);
    EXPECT_TRUE(panel->bStart);
    d.AddDieCount(true);
    EXPECT_FALSE(panel->bStart);
    EXPECT_FALSE(arena.bStart);
    d.AddDieCount(true);
    d.AddDieCount(false);
    EXPECT_EQ(arena.iYouDieCount, 3);
    EXPECT_EQ(arena.iMyDieCount, 0);
    const std::vector<ePurpose> counted = Hud().counted;
    EXPECT_EQ(std::count(counted.begin(), counted.end(), ePurpose::PvP), 1);

    world().prefs().setInt("PvPLose", 2);
    const double stones = ServerInfo::Instance()->m_UserInfo->Common->Money_HeroStone;
    stepSeconds(1.1);
    // A win at 10 vs 11: 3500 + 49; league 4 with three opponent deaths.
    EXPECT_EQ(ServerInfo::Instance()->m_UserInfo->Common->LastPvPScore, 3549);
    EXPECT_DOUBLE_EQ(ServerInfo::Instance()->m_UserInfo->Common->Money_HeroStone - stones, 1300.0);
    EXPECT_EQ(world().prefs().getInt("PvPLose", -1), 0);
    PvP_ResultPopup* popup = PvP_ResultPopup::Existing();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->goWin->activeSelf());
    EXPECT_EQ(popup->lable_GetPoint->text(), "49");
    EXPECT_EQ(popup->lable_MaxPoint->text(), "3549");
    EXPECT_EQ(popup->label_YouKill->text(), "3");
    EXPECT_EQ(popup->label_SkillStone->text(), "1300 + 0");
    // The post may follow another call's answer: the back-end's worker answers before each frame.
    services::testing::AnswerFrames(world(), 3);
    bool posted = false;
    for (const auto& body : backend.transport().Bodies("/Client/UpdateStatistic")) {
        posted = posted || (body.value("StatisticName", "") == "WeeklyPvP" && body.value("Value", 0) == 3549);
    }
    EXPECT_TRUE(posted);

    // Outside continuous duels only the window's close button ends it: the window goes and the duel is
    // cleaned up on the way back to the road.
    engine::ui::UiTesting ui(world());
    ASSERT_TRUE(ui.tap(popup->gameObject().name() + "/Button_Close"));
    stepFrames();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    stepSeconds(3.2);
    EXPECT_TRUE(d.m_listEnemyPc.empty());
}

TEST_F(DuelRunTest, ADrawIsALossOnTheStreakAndContinuousModeClosesAndCleansUp)
{
    MyValue::ContinuousPvP() = true;
    auto& tabs = world().createObject("Adventure").addComponent<playtest::LobbyStandIn>();
    MainToIngame& d = StartDuel(13, 5, 10);
    stepSeconds(1.5);
    world().prefs().setInt("PvPLose", 2);
    // No fighter on either side: equal deaths and equal HP at the result step.
    panel->arrMy = {};
    panel->arrYou = {};
    panel->EndPvP();
    stepSeconds(1.1);
    EXPECT_EQ(ServerInfo::Instance()->m_UserInfo->Common->LastPvPScore, 3500);
    EXPECT_EQ(world().prefs().getInt("PvPLose", -1), 3);
    PvP_ResultPopup* popup = PvP_ResultPopup::Existing();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->goLose->activeSelf());
    stepSeconds(1.1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    stepSeconds(3.2);
    EXPECT_TRUE(d.m_listEnemyPc.empty());
    EXPECT_TRUE(d.m_dicEnemy.empty());
    EXPECT_EQ(d.list_UsePc, std::vector<int>{13});
    // The HUD is back on the road and the lobby on its duel tab (where the next duel starts).
    EXPECT_FALSE(Hud().go_PvP->activeSelf());
    EXPECT_TRUE(Hud().m_PCPrefabGrid->gameObject().activeSelf());
    EXPECT_EQ(tabs.calls, (std::vector<std::string>{"Set", "PVP"}));
}

}  // namespace
