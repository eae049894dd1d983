// The hero's set-up from its rows and record, its equipment, and its first active frame.

#include <gtest/gtest.h>

#include <string>

#include "CombatTestSupport.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/SkillData.h"
#include "framework/GameLayers.h"

namespace {

// Enables heroes against small tables and an account record, then reads back the stats, equipment,
// skills and state they took. Tables and account have to be ready before Hero is called, since
// set-up runs when the hero is enabled and a missing row leaves it without data. Skills, the
// standing state and the battle cry come one frame later, so those tests step a frame first. Init
// repeats the set-up after a change of record or game mode.
class PCActorSetUpTest : public combattest::CombatTest {};

TEST_F(PCActorSetUpTest, TheLevelRowAddsTheAccountLevel)
{
    heroAttackRatio = 0.5375f;  // row 14 holds attack 24: 12.9
    LoadTables();
    SC_UserInfo& account = Account();
    account.Common->Exp = 450;  // account level 5
    (*account.PC)[0].Level = 10;
    // Hero level 10 and account level 5 lead to row 10 - 1 + 5 = 14, counted from zero.
    PCActor& hero = Hero(1, true);

    EXPECT_EQ(hero.GetAddLv(), 5);
    EXPECT_EQ(hero.Get_Attack(), 12.0);  // truncated at set-up
    EXPECT_DOUBLE_EQ(hero.Get_MaxHP(), 240.0 * 2.0 * 2.0);  // HP x (1 + symbol factor 1) x (1 + T 1)
    EXPECT_EQ(hero.Get_HP(), hero.Get_MaxHP());
    EXPECT_EQ(hero.Get_SkillUpMaxAttack(), 12);
    EXPECT_EQ(hero.Get_SkillUpMaxHP(), 960);
    EXPECT_EQ(hero.Get_MaxExp(), 100);
    EXPECT_EQ(hero.Get_LV(), 1);
    EXPECT_FLOAT_EQ(hero.Get_CriticalProbability(), 0.2f);

    // LevelUp computes the attack again without the cut to a whole number: 24 x 0.5375 gives 12.9,
    // where set-up gave 12.
    hero.LevelUp();
    EXPECT_DOUBLE_EQ(hero.Get_Attack(), 24.0 * static_cast<double>(0.5375f));  // the fraction stays

    (*account.PC)[0].Level = 30;  // past the 20 rows: the last row
    // The changed record takes effect through a new Init. The last row holds attack 29, and 29 x
    // 0.5375 = 15.59 is cut to 15.
    hero.Init(false);
    EXPECT_EQ(hero.Get_Attack(), static_cast<double>(static_cast<int>(29 * 0.5375f)));
}

TEST_F(PCActorSetUpTest, TheMainHeroTakesTheEquippedWeaponAndSymbol)
{
    LoadTables();
    struct Case {
        bool main;
        const char* weapon;
        const char* symbol;
        ePcWeapon expectWeapon;
        ePcSymbol expectSymbol;
    };
    // Each fallback ends at the hero's own defaults, LSword_Iron and Symbol_F_1. An unknown name
    // and a known id without a row take different paths to the same result.
    const Case cases[] = {
        {true, "Bow_Wooden", "Symbol_F_2", ePcWeapon::Bow_Wooden, ePcSymbol::Symbol_F_2},
        {true, "No Such Blade", "Symbol_Z", ePcWeapon::LSword_Iron, ePcSymbol::Symbol_F_1},   // undefined: None
        {true, "LSword_Katana", "Symbol_F_3", ePcWeapon::LSword_Iron, ePcSymbol::Symbol_F_1},  // no row: kept
        {false, "Bow_Wooden", "Symbol_F_2", ePcWeapon::LSword_Iron, ePcSymbol::Symbol_F_1},    // companions ignore it
    };
    for (const Case& c : cases) {
        SC_UserInfo& account = Account();
        account.Common->Equip_Weapon_Seq = c.weapon;
        account.Common->Equip_Symbol_Seq = c.symbol;
        PCActor& hero = Hero(1, c.main);
        // These stop the test on null, because the next lines dereference both pointers.
        ASSERT_NE(hero.m_pPcWeaponData, nullptr);
        ASSERT_NE(hero.m_pPcSymbolData, nullptr);
        EXPECT_EQ(hero.m_pPcWeaponData->PCWeapon, c.expectWeapon) << c.weapon;
        EXPECT_EQ(hero.m_pPcSymbolData->PcSymbol, c.expectSymbol) << c.symbol;
    }
}

TEST_F(PCActorSetUpTest, TheSymbolMarkGoesOnTheBodyMaterial)
{
    LoadTables();
    Account().Common->Equip_Symbol_Seq = "Symbol_F_2";
    // The hero is created inactive so that its renderer is in place before activation runs the
    // set-up, which writes the mark to the material.
    PCActor& hero = Hero(1, true, false);
    hero.m_render = &hero.gameObject().addComponent<engine::Renderer>();
    hero.gameObject().setActive(true);
    const engine::Material& material = hero.m_render->material();
    EXPECT_EQ(material.getTexture("_TexMark"), "Symbol/Symbol_F_2");
    EXPECT_EQ(material.getVector("_MarkUV"), engine::Vector4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(PCActorSetUpTest, AHeroTheDataLacksIsNotSetUp)
{
    LoadTables();
    struct Case {
        int index;
        int records;
        const char* why;
    };
    // Each case lacks one more basic thing than the next: hero 4 has a record but no hero row,
    // hero 3 lacks its weapon row, and hero 2 has rows but finds one record, which belongs to hero
    // 1.
    const Case cases[] = {
        {4, 4, "no hero row"},
        {3, 3, "no weapon row"},
        {2, 1, "no account record"},
    };
    for (const Case& c : cases) {
        Account(c.records);
        // Cleared after the account is built, so the count below covers what creating the hero
        // logs.
        clearLog();
        PCActor& hero = Hero(c.index, false);
        EXPECT_EQ(hero.m_pPlayerData, nullptr) << c.why;
        EXPECT_EQ(hero.m_pPCData, nullptr) << c.why;
        EXPECT_EQ(hero.Get_MaxHP(), 0.0) << c.why;
        const std::vector<std::string> lines = logLines(engine::LogKind::Warning);
        // One warning per hero: set-up stops at the first thing it lacks and names it.
        ASSERT_EQ(lines.size(), 1u) << c.why;
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PCActorSetUpTest, TheFirstFrameChoosesTheStandingStateAndTheBattleCry)
{
    LoadTables();
    Account();
    struct Case {
        eGameMode mode;
        int layer;
        eAction state;
        bool cry;
    };
    // The battle cry goes with Idle. PvP and the two display layers start in UIIdle and stay
    // silent.
    const Case cases[] = {
        {eGameMode::Main, GameLayers::Default, eAction::Idle, true},
        {eGameMode::PvP, GameLayers::Default, eAction::UIIdle, false},
        {eGameMode::Main, GameLayers::HeroCard, eAction::UIIdle, false},
        {eGameMode::Main, GameLayers::DrawPreview, eAction::UIIdle, false},
    };
    combattest::HudStandIn& hud = Hud();
    for (const Case& c : cases) {
        // The mode is set before the hero is created, because the first frame picks the state from
        // it.
        Driver().m_eGameMode = c.mode;
        PCActor& hero = Hero(1, true, true, c.layer);
        stepFrames(1);
        EXPECT_EQ(hero.GetAction()->GetCurrentState(), c.state) << c.layer;
        auto* bar = dynamic_cast<combattest::BarStandIn*>(hero.m_HPSlider.get());
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->talks.size(), c.cry ? 1u : 0u);
        if (c.cry) {
            const std::string& line = bar->talks[0].first;
            // The cry is one of four lines, so any of them is accepted.
            EXPECT_TRUE(line == "다 덤벼!!" || line == "다 죽여버릴테다." || line == "승리의 가호가!" || line == "몬스터진절머리나!");
            EXPECT_FLOAT_EQ(bar->talks[0].second, 3.0f);
        }
        EXPECT_FLOAT_EQ(hero.m_fDamegeEffectMaxTime, 0.25f);
    }
    // One call for each of the four main heroes, whether or not it cried.
    EXPECT_EQ(hud.skillIconCalls, 4);
}

TEST_F(PCActorSetUpTest, SkillsJoinOnTheFirstFrameAndRestartAfterAModeChange)
{
    // Set before LoadTables, so that the companion's row carries the skill when the tables are
    // read.
    companionSkill1 = "Aggro";
    LoadTables(combattest::SkillRow("Aggro", 1, 10, 0, 0, false, true));
    Account();
    Driver();
    PCActor& hero = Hero(2, false);
    stepFrames(1);
    ASSERT_EQ(hero.dic_SkillData.Count(), 1u);
    hero.m_SkillClocks.Advance(eSkill::Aggro, 5.0f);

    // Init(false) in an unchanged mode keeps the 5 seconds on the clock. Init(true) after the mode
    // change brings it back to 0.
    hero.Init(false);
    EXPECT_FLOAT_EQ(hero.m_SkillClocks.Elapsed(eSkill::Aggro), 5.0f);
    Driver().m_eGameMode = eGameMode::GoldAttack;
    hero.Init(true);
    EXPECT_FLOAT_EQ(hero.m_SkillClocks.Elapsed(eSkill::Aggro), 0.0f);
    EXPECT_EQ(hero.GetAction()->GetCurrentState(), eAction::Idle);
}

}  // namespace
