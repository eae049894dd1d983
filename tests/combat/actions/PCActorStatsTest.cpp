// The hero's battle numbers: modes, passives, the attack factor, the reach and the menu values.

#include <gtest/gtest.h>

#include <string>

#include "CombatTestSupport.h"
#include "data/PcWeaponData.h"
#include "data/RelicStat.h"
#include "data/Table_PcWeapon.h"

namespace {

using combattest::RelicRow;

// Checks the hero numbers that battle and menus read: each test takes a value from a hero, changes
// one input such as the mode, the attack ratio or the weapon record, and compares. SetUp gives
// both heroes the HP skill at the same level, so a passive that differs between them comes from
// their role as main hero or companion. Attack is the shared way to roll a hit and fails the test
// if a critical slips in.
class PCActorStatsTest : public combattest::CombatTest {
protected:
    /// Both heroes on the field with the mode relics and the passive HP skill (companions only); hero 1
    /// is the driver's main hero. No critical chance anywhere, so every hit rolls the same.
    void SetUp() override
    {
        const char* relics[] = {"Relic_PVPHP", "Relic_TimeattackHP", "Relic_GolVolHP",
                                "Relic_PVPAttack", "Relic_TimeattackAttack", "Relic_GolVolAttack"};
        std::string rows;
        // Each relic row gets its own value, 10 for the first up to 60 for the last, so a mode
        // that picked up another mode's relic would miss the expected factor.
        float value = 10.0f;
        for (const char* id : relics) {
            // The comma goes in front of the second and later rows only, because the string is
            // still empty at the first.
            rows += std::string(rows.empty() ? "" : ",") + RelicRow(id, value);
            value += 10.0f;
        }
        LoadTables(combattest::SkillRow("HP", 4, 3, 0, 0, true, false), rows);
        SC_UserInfo& account = Account();
        for (const char* id : relics) {
            SC_Relic relic;
            relic.Level = 1;
            relic.Amount = 1;
            relic.Obtained = true;
            account.Relics->TryAdd(id, relic);
        }
        for (SC_PC& pc : *account.PC) {
            SC_Skill skill;
            skill.Level = 2;
            pc.Skills.TryAdd("HP", skill);
        }
        main = &Hero(1, true);
        companion = &Hero(2, false);
        Driver().mainHero[0] = main;
    }

    double Attack(const PCActor& hero, bool bRatio = false)
    {
        bool critical = false;
        const double value = hero.GetAttack(critical, nullptr, bRatio);
        // A critical would change the value, and comparisons built on it would then fail for the
        // wrong reason.
        EXPECT_FALSE(critical);
        return value;
    }

    PCActor* main = nullptr;
    PCActor* companion = nullptr;
};

TEST_F(PCActorStatsTest, ModeRelicsEnterOnlyTheirModes)
{
    // Both baselines are taken before the loop sets a mode, so each case is measured against the
    // same relic-free numbers.
    const double hp = main->GetMaxHp();
    const double attack = Attack(*main);
    ASSERT_GT(hp, 0.0);
    struct Case {
        eGameMode mode;
        eRelic hpRelic;
        eRelic attackRelic;
    };
    const Case cases[] = {
        {eGameMode::PvP, eRelic::Relic_PVPHP, eRelic::Relic_PVPAttack},
        {eGameMode::TimeAttak, eRelic::Relic_TimeattackHP, eRelic::Relic_TimeattackAttack},
        {eGameMode::GoldAttack, eRelic::Relic_GolVolHP, eRelic::Relic_GolVolAttack},
    };
    for (const Case& c : cases) {
        Driver().m_eGameMode = c.mode;
        const double hpRelic = RelicStat::Get_RelicStat(false, c.hpRelic);
        const double attackRelic = RelicStat::Get_RelicStat(false, c.attackRelic);
        // A stat of 0 would make the factor 1 and let the checks below pass with no relic at work;
        // a stat of 10 gives 1 + 10 / 100 = 1.1.
        ASSERT_GT(hpRelic, 0.0);
        EXPECT_NEAR(main->GetMaxHp(), hp * (1.0 + hpRelic / 100.0), 1e-9 * hp) << static_cast<int>(c.mode);
        EXPECT_NEAR(Attack(*main), attack * (1.0 + attackRelic / 100.0), 1e-9 * attack) << static_cast<int>(c.mode);
        EXPECT_DOUBLE_EQ(main->GetUIHP(0), hp);  // the menus never show a mode relic
    }
}

TEST_F(PCActorStatsTest, APassiveWithoutIncludeMainStrengthensOnlyCompanions)
{
    EXPECT_EQ(main->Get_PassiveSkillValue(eSkill::HP, 0.01f), 0.0f);
    // SetUp stored level 2, so the value is 4 + 3 * 2 = 10, and the scale 0.01 turns it into 0.1.
    EXPECT_FLOAT_EQ(companion->Get_PassiveSkillValue(eSkill::HP, 0.01f), (4.0f + 3.0f * 2) * 0.01f);
    companion->m_pPCData->Skills = SC_PC::SkillMap{};  // a record without skill entries
    EXPECT_EQ(companion->Get_PassiveSkillValue(eSkill::HP, 0.01f), 0.0f);
}

TEST_F(PCActorStatsTest, TheAttackRatioScalesTheSameRoll)
{
    // The ratio counts only when the flag asks for it, so the second call still returns the
    // unscaled attack.
    main->m_fAttackRatio = 1.5f;
    EXPECT_DOUBLE_EQ(Attack(*main, true), 1.5 * Attack(*main, false));
}

TEST_F(PCActorStatsTest, TheMenuAttackEqualsAPlainHitOnTheMainRoad)
{
    for (const PCActor* hero : {main, companion}) {
        EXPECT_DOUBLE_EQ(hero->GetUIAttack(0), Attack(*hero));
        EXPECT_GT(hero->GetUIAttack(1), hero->GetUIAttack(0));  // the next transcendence previews higher
    }
}

TEST_F(PCActorStatsTest, TheReachFollowsTheHerosOwnWeapon)
{
    const Table_PcWeapon& weapons = *Table_PcWeapon::Instance();
    struct Case {
        ePcWeapon weapon;
        float reach;
    };
    const Case cases[] = {
        {ePcWeapon::Bow_Wooden, 7.5f},  // any throw speed
        {ePcWeapon::DarkelfDagger, 1.7f},
        {ePcWeapon::LSword_Iron, 2.8f},
        {ePcWeapon::JulietBook, 2.8f},
    };
    for (const Case& c : cases) {
        // Only the weapon record changes between rows, so the reach has to be read from it at the
        // time of the call.
        companion->m_pPcWeaponData = weapons.GetPcWeaponData(c.weapon);
        EXPECT_FLOAT_EQ(companion->GetAttackLen(), c.reach) << static_cast<int>(c.weapon);
    }
}

}  // namespace
