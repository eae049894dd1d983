// The gold raid and the time attack: the clock and gauge, kill credit, the single end with its pay-out,
// the best kill count, the delayed result and the return.

#include <gtest/gtest.h>

#include "SideModeTestSupport.h"
#include "account/SC_Relic.h"
#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/Table_Localization.h"
#include "framework/VoUtil.h"
#include "engine/ui/Button.h"
#include "play/GoldAttackMgr.h"
#include "play/TimeAttackMgr.h"

namespace {

// Plays the two timed raids from start to pay-out. Most tests wire a bare panel with Gold or Time
// and call it directly; the last two go through the driver, and the final one uses the HUD's own
// panels. A run counts kills, its end pays the count times the row's reward plus relic bonus into
// the account, and the result popup follows later. Ending slows the world's time scale and GoMain
// restores it, which matters to whatever runs next in the same world.
class RaidTest : public playtest::SideModeTest {
protected:
    RaidTest()
    {
        // Points into the account held by ServerInfo, so it stays good while that account is the
        // live one; calling Account again would replace it.
        account = &Account();
        account->Adventure = std::make_shared<SC_UserInfo::AdventureMap>();
        for (const char* key : {MyValue::Adventure_GolVolAttack, MyValue::Adventure_TimeAttack}) {
            // Three records for each mode, with ids 1 to 3. Row n uses place n - 1, so a test that
            // needs a higher row has to add its record first.
            std::vector<SC_AdventureData> records(3);
            for (int i = 0; i < 3; ++i) {
                records[static_cast<std::size_t>(i)].ID = i + 1;
            }
            account->Adventure->TryAdd(key, records);
        }
    }

    void SetRelic(const std::string& id, int level)
    {
        account->Relics->TryAdd(id, SC_Relic{});
        // The fields are set on the entry stored in the account, found again after the add, not on
        // the temporary handed to TryAdd.
        SC_Relic* record = account->Relics->Find(id);
        record->Level = level;
        record->Amount = 1;
        record->Obtained = true;
    }

    // Builds the panel by hand. The widgets must be in place before StartGoldAttack, which writes
    // to them, and the popup starts hidden so that its later appearance means something.
    GoldAttackMgr& Gold()
    {
        engine::SceneObject& root = world().createObject("GoldAttack");
        GoldAttackMgr& m = root.addComponent<GoldAttackMgr>();
        m.m_lableTime = L(root, "m_lableTime");
        m.m_labelName = L(root, "m_labelName");
        m.m_labelKillCount = L(root, "m_labelKillCount");
        m.m_labelMaxKillCount = L(root, "m_labelMaxKillCount");
        m.m_labelGoldCount = L(root, "m_labelGoldCount");
        m.m_labelVoltCount = L(root, "m_labelVoltCount");
        m.m_spriteGage = S(root, "m_spriteGage");
        m.m_goResultPopup = engine::Ref<engine::SceneObject>(&world().createObject("Result", &root));
        m.m_goResultPopup->setActive(false);
        m.labelGold = L(*m.m_goResultPopup, "labelGold");
        m.labelVolt = L(*m.m_goResultPopup, "labelVolt");
        m.labelKill = L(*m.m_goResultPopup, "labelKill");
        m.labelMaxKill = L(*m.m_goResultPopup, "labelMaxKill");
        return m;
    }

    // The clock, gauge and kill count widgets are not assigned here, unlike in Gold, so a test
    // that reads them needs to add them.
    TimeAttackMgr& Time()
    {
        engine::SceneObject& root = world().createObject("TimeAttack");
        TimeAttackMgr& m = root.addComponent<TimeAttackMgr>();
        m.m_labelName = L(root, "m_labelName");
        m.m_labelSymbelCount = L(root, "m_labelSymbelCount");
        m.m_labelWeaponCount = L(root, "m_labelWeaponCount");
        m.m_goResultPopup = engine::Ref<engine::SceneObject>(&world().createObject("Result", &root));
        m.labelSymbel = L(*m.m_goResultPopup, "labelSymbel");
        m.labelWeapon = L(*m.m_goResultPopup, "labelWeapon");
        return m;
    }

    SC_UserInfo* account = nullptr;
};

TEST_F(RaidTest, GoldRaidPaysKillsTimesTheRowWithTheRelicWhateverThePickupsShowed)
{
    SetRelic("Relic_GolVolGold", 5);
    ASSERT_DOUBLE_EQ(RelicStat::Get_RelicStat(false, eRelic::Relic_GolVolGold), 10.0);
    GoldAttackMgr& m = Gold();
    ASSERT_TRUE(m.StartGoldAttack(1));
    // Overwritten after the start, so the expected sums don't depend on the reward figures in the
    // shipped table.
    m.m_GolVolAttackData.Gold = 300;
    m.m_GolVolAttackData.Volt = 5;
    for (int i = 0; i < 12; ++i) {
        m.DieMonster();
    }
    // Pickups move the labels but not the pay-out: 999 gold is shown, yet the sum below comes from
    // kills alone.
    m.UpdateGoldVolt(999.0, eEquipType::s02_Gold);
    m.UpdateGoldVolt(7.0, eEquipType::s01_Energy);
    EXPECT_EQ(m.m_labelGoldCount->text(), VoUtil::GetStringNum(999.0, true));
    const double gold = account->Common->Money_Gold;
    const double volt = account->Common->Money_Volt;
    // Leaves less than one physics step on the clock, so the next step ends the run by time rather
    // than by a call.
    m.m_fTime = 0.001;
    stepPhysics(1);
    EXPECT_FALSE(m.bStart);
    EXPECT_FLOAT_EQ(world().clock().timeScale(), TimedRaidMgr::EndTimeScale);
    // 12 kills x 300 = 3600, plus 10 % from the relic = 3960. Volt is 12 x 5 = 60 with no bonus,
    // as the relic set here is for gold.
    EXPECT_DOUBLE_EQ(account->Common->Money_Gold - gold, 3960.0);
    EXPECT_DOUBLE_EQ(account->Common->Money_Volt - volt, 60.0);
    SC_AdventureData& record = (*account->Adventure->Find("GolVolAttack"))[0];
    EXPECT_TRUE(record.IsClear);
    EXPECT_EQ(record.BestMonsterKillQuantity, 12);

    // A second end (the main hero falls while the result shows) and a kill after the end change nothing.
    m.EndGoldAttack();
    m.DieMonster();
    EXPECT_DOUBLE_EQ(account->Common->Money_Gold - gold, 3960.0);
    EXPECT_EQ(m.m_iKillCount, 12);

    // The result comes 1.5 s later by the wall clock, not stretched by the slow time scale.
    stepSeconds(1.3);
    EXPECT_FALSE(m.m_goResultPopup->activeSelf());
    stepSeconds(0.3);
    EXPECT_TRUE(m.m_goResultPopup->activeSelf());
    // The popup keeps base and bonus apart, 3600 + 360, while the account received their sum. A
    // bonus of zero is still written out.
    EXPECT_EQ(m.labelGold->text(), VoUtil::GetStringNum(3600.0, true) + " + " + VoUtil::GetStringNum(360.0, true));
    EXPECT_EQ(m.labelVolt->text(), VoUtil::GetStringNum(60.0, true) + " + " + VoUtil::GetStringNum(0.0, true));
    EXPECT_EQ(m.labelKill->text(), "12");
    m.GoMain();
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(m.m_goResultPopup->activeSelf());
}

TEST_F(RaidTest, BestKillCountIsRaisedOnlyByABetterRun)
{
    struct Case {
        int stored, kills, best;
    };
    for (const Case c : {Case{5, 8, 8}, Case{9, 3, 9}}) {
        // Place 1 holds the record of row 2, the row started below.
        SC_AdventureData& record = (*account->Adventure->Find("GolVolAttack"))[1];
        record.BestMonsterKillQuantity = c.stored;
        GoldAttackMgr& m = Gold();
        ASSERT_TRUE(m.StartGoldAttack(2));
        EXPECT_EQ(m.m_labelMaxKillCount->text(), std::to_string(c.stored));
        for (int i = 0; i < c.kills; ++i) {
            m.DieMonster();
        }
        // The label is checked while the run is still going: it rises with the eighth kill's run
        // but stays at 9 when three kills fall short.
        EXPECT_EQ(m.m_labelMaxKillCount->text(), std::to_string(c.best));
        m.EndGoldAttack();
        EXPECT_EQ(record.BestMonsterKillQuantity, c.best);
        // The end leaves time slowed, and kills count only at normal speed, so without this the
        // next case would count none. The panel is then destroyed so that the next one stands
        // alone.
        m.GoMain();
        world().destroy(m.gameObject());
    }
}

TEST_F(RaidTest, KillsCountOnlyAtNormalSpeed)
{
    GoldAttackMgr& m = Gold();
    ASSERT_TRUE(m.StartGoldAttack(1));
    // At a time scale of 0 the kill is dropped, not kept for later: the count is 1 after the
    // second call.
    world().clock().setTimeScale(0.0f);
    m.DieMonster();
    world().clock().setTimeScale(1.0f);
    m.DieMonster();
    EXPECT_EQ(m.m_iKillCount, 1);
}

TEST_F(RaidTest, ClockWithThePlayTimeRelicAndItsGauge)
{
    SetRelic("Relic_GolVolPlayTime", 40);
    GoldAttackMgr& m = Gold();
    ASSERT_TRUE(m.StartGoldAttack(1));
    // Set after the start, so the test rests on a base of 30 and not on the table. Level 40 of the
    // relic adds 5, giving 35, and both fields get the same value, which is a full gauge.
    m.m_fTime = m.fMaxTime = 30 + RelicStat::Get_RelicStat(false, eRelic::Relic_GolVolPlayTime);
    EXPECT_NEAR(m.fMaxTime, 35.0, 1e-5);
    EXPECT_EQ(m.m_spriteGage->width(), 542.0f);
    stepPhysics(1);
    // Just under 35 s shows as 34: the seconds are cut, not rounded. The gauge likewise drops a
    // whole unit from 542 to 541, and at zero it stops at 48, not at 0.
    EXPECT_EQ(m.m_lableTime->text(), "00:00:34");
    EXPECT_EQ(m.m_spriteGage->width(), 541.0f);
    m.m_fTime = world().clock().fixedDeltaTime();  // exactly empty after the next step
    stepPhysics(1);
    EXPECT_EQ(m.m_spriteGage->width(), 48.0f);
    EXPECT_FALSE(m.bStart);
}

TEST_F(RaidTest, TimeAttackPaysStonesWithItsRelicsAndShowsItsLocalizedName)
{
    SetRelic("Relic_TimeattackWeaponStone", 5);
    SetRelic("Relic_TimeattackSymbolStone", 15);
    TimeAttackMgr& m = Time();
    ASSERT_TRUE(m.StartTimeAttack(1));
    EXPECT_EQ(m.m_labelName->text(), Table_Localization::Instance()->Get_String("TimeAttackName_01"));
    m.m_TimeAttackData.WeaponStone = 4;
    m.m_TimeAttackData.SymbolStone = 2;
    // Weapon stones: 10 x 4 = 40, with 10 % 44. Symbol stones: 10 x 2 = 20, with 20 % 24. The
    // count label shows the 40 without the bonus.
    for (int i = 0; i < 10; ++i) {
        m.DieMonster();
    }
    EXPECT_EQ(m.m_labelWeaponCount->text(), "40");
    const double weapon = account->Common->Money_WeaponStone;
    const double symbol = account->Common->Money_SymbolStone;
    m.EndTimeAttack();
    EXPECT_DOUBLE_EQ(account->Common->Money_WeaponStone - weapon, 44.0);  // 10 %
    EXPECT_DOUBLE_EQ(account->Common->Money_SymbolStone - symbol, 24.0);  // 20 %
    EXPECT_TRUE((*account->Adventure->Find("TimeAttack"))[0].IsClear);
    m.GoMain();
}

TEST_F(RaidTest, TheDriverHandsKillsAndTheHerosDeathToTheRunningMode)
{
    MainToIngame& d = Start();
    SettleMap();
    GoldAttackMgr& gold = Gold();
    TimeAttackMgr& time = Time();
    // Both modes run at once and get different numbers of kills, so a kill handed to the wrong one
    // would show. The kills come before either end, since an ended mode slows time and kills would
    // no longer count.
    ASSERT_TRUE(gold.StartGoldAttack(1));
    ASSERT_TRUE(time.StartTimeAttack(1));
    d.GoldAttack_DieMonster();
    d.TimeAttack_DieMonster();
    d.TimeAttack_DieMonster();
    d.UpdateGoldVolt(5.0, eEquipType::s02_Gold);
    EXPECT_EQ(gold.m_iKillCount, 1);
    EXPECT_EQ(time.m_iKillCount, 2);
    EXPECT_DOUBLE_EQ(gold.m_iGoldCount, 5.0);
    d.EndGoldAttack();
    EXPECT_FALSE(gold.bStart);
    d.EndTimeAttack();
    EXPECT_FALSE(time.bStart);
    // The recording HUD notes one entry per unit counted, so a count of 1 means that the mode was
    // credited once for the whole run.
    EXPECT_EQ(std::count(Hud().counted.begin(), Hud().counted.end(), ePurpose::GolVolAttack), 1);
    EXPECT_EQ(std::count(Hud().counted.begin(), Hud().counted.end(), ePurpose::TimeAttack), 1);
}

TEST_F(RaidTest, FromTheHudEachRaidRunsItsPanelToTheResultAndReturnsToTheRoadAndTheLobby)
{
    MainToIngame& d = Start();
    SettleMap();
    // Stands in the world before the first raid, so the return from either raid finds a lobby to
    // open.
    auto& lobby = world().createObject("Lobby").addComponent<playtest::LobbyStandIn>();
    InGameUIMgr& hud = Hud();
    struct Mode {
        bool gold;
        const char* tab;
    };
    for (const Mode mode : {Mode{true, "GolVolAttack"}, Mode{false, "TimeAttack"}}) {
        SCOPED_TRACE(mode.tab);
        lobby.calls.clear();
        mode.gold ? d.GoGoldAttack(1) : d.GoTimeAttack(1);
        stepSeconds(2.1);
        SettleMap();
        engine::SceneObject& panel = *(mode.gold ? hud.goGoldAttack : hud.m_goTimeAttack);
        ASSERT_TRUE(panel.activeSelf());
        EXPECT_FALSE(hud.m_arrMainUI[0]->activeSelf());
        TimedRaidMgr* m = panel.getComponent<TimedRaidMgr>();
        ASSERT_NE(m, nullptr);
        // One branch is cast to the shared base so that the two pointer types can meet; the other
        // converts by itself.
        EXPECT_EQ(mode.gold ? static_cast<TimedRaidMgr*>(GoldAttackMgr::Instance()) : TimeAttackMgr::Instance(), m);
        // The run of row 1 started: its record and name; the clock runs on its own.
        EXPECT_EQ(m->serverdata, &(*account->Adventure->Find(mode.gold ? "GolVolAttack" : "TimeAttack"))[0]);
        EXPECT_FALSE(m->m_labelName->text().empty());
        ASSERT_TRUE(m->bStart);
        EXPECT_LT(m->m_fTime, m->fMaxTime - 1.0);
        EXPECT_EQ(m->m_lableTime->text(), VoUtil::Format("00:00:{0:D2}", static_cast<int>(m->m_fTime)));

        // The run has been live since the map settled and heroes may have killed already, so the
        // three kills are measured as a difference.
        const int kills = m->m_iKillCount;
        for (int i = 0; i < 3; ++i) {
            mode.gold ? d.GoldAttack_DieMonster() : d.TimeAttack_DieMonster();
        }
        EXPECT_EQ(m->m_iKillCount, kills + 3);
        mode.gold ? d.EndGoldAttack() : d.EndTimeAttack();
        stepSeconds(1.6);
        ASSERT_TRUE(m->m_goResultPopup->activeSelf());
        EXPECT_EQ(m->labelKill->text(), std::to_string(m->m_iKillCount));

        // Goes through the button instead of calling GoMain, so its wiring in the panel is tested
        // as well.
        m->m_goResultPopup->findChild("GoMain")->getComponent<engine::ui::Button>()->click();
        EXPECT_FLOAT_EQ(world().clock().timeScale(), 1.0f);
        stepSeconds(3.1);
        SettleMap();
        EXPECT_EQ(d.m_eGameMode, eGameMode::Main);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(hud.m_arrMainUI[0]->activeSelf());
        // Order matters: the lobby is set up first and then opened on the tab of the mode just
        // left.
        EXPECT_EQ(lobby.calls, (std::vector<std::string>{"Set", mode.tab}));
    }
}

}  // namespace
