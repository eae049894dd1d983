// Weapon rows and their formulas on both sides of a duel.

#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Relic.h"
#include "framework/RandomSource.h"

namespace {

using datatest::TableText;

// Checks the weapon formulas of Table_PcWeapon against numbers worked out by hand. WeaponRow joins
// fixed fields with a grade and a stats fragment into one JSON object; the fragment goes last, so
// it must not end in a comma. The fixture loads four such rows, and each test then writes weapon
// records into an account, places or removes main heroes, and compares what the rows and the table
// return. Accounts, heroes and the random script are state outside the rows, so a test has to set
// them before it calls a formula. Most formulas work on a step, which is the level minus one.
std::string WeaponRow(const std::string& id, const std::string& grade, const std::string& stats)
{
    return R"({"PCWeapon":")" + id + R"(","NextComposite":"None","Pre":"None","Desc":"","ItemIcon":"","Ani":"LSword",)"
           R"("Prefab":"None","Hand":"R","Scale":1,"ThrowRotate":0,"ThrowSpeed":0,"AniSpeed":1,"AttackTic":0,)"
           R"("Position":"0,0,0","Rotate":"0,0,0","Grade":")" + grade + R"(","Star":1,"Stone":10,)"
           R"("CompositeProbability":50,"Drawlots":1,)" + stats + "}";
}

class WeaponFormulaTest : public datatest::DataTest {
protected:
    WeaponFormulaTest()
    {
        // The growth fields do not all work alike. AttackIncrease is a factor applied once per
        // step, so 1 means no growth, while the other increases are added per step, so 0 means no
        // growth. Iron grows in every stat; Steel has no growth and a 50 % critical chance, which
        // keeps the critical hit sums short. The four grades differ so that the grade filter can
        // tell the rows apart.
        const std::string rows =
            WeaponRow("LSword_Iron", "F",
                      R"("Attack":100,"CriUp":5,"CriDmg":150,"MoveUp":1,"AttackSpeed":1,"AttackIncrease":1.1,)"
                      R"("CriUpIncrease":0.5,"CriDmgIncrease":1,"MoveUpIncrease":0.1,"AttackSpeedIncrease":0.01)") +
            "," +
            WeaponRow("LSword_Steel", "S",
                      R"("Attack":50,"CriUp":50,"CriDmg":150,"MoveUp":0,"AttackSpeed":1,"AttackIncrease":1,)"
                      R"("CriUpIncrease":0,"CriDmgIncrease":0,"MoveUpIncrease":0,"AttackSpeedIncrease":0)") +
            "," +
            WeaponRow("LSword_Broad", "R",
                      R"("Attack":200,"CriUp":0,"CriDmg":100,"MoveUp":0,"AttackSpeed":1,"AttackIncrease":1.2,)"
                      R"("CriUpIncrease":0,"CriDmgIncrease":0,"MoveUpIncrease":0,"AttackSpeedIncrease":0)") +
            "," +
            WeaponRow("Bow_Wooden", "D",
                      R"("Attack":10,"CriUp":0,"CriDmg":100,"MoveUp":0,"AttackSpeed":1,"AttackIncrease":1,)"
                      R"("CriUpIncrease":0,"CriDmgIncrease":0,"MoveUpIncrease":0,"AttackSpeedIncrease":0)");
        // The rows must be loaded before the two lookups below, which return pointers to them. The
        // fixture keeps these pointers without owning them.
        table_ = &LoadTable<Table_PcWeapon>(TableText("table_pcweapon", rows), "Table_PcWeapon");
        iron_ = table_->GetPcWeaponData(ePcWeapon::LSword_Iron);
        steel_ = table_->GetPcWeaponData(ePcWeapon::LSword_Steel);
    }

    // Sets the player's record for a weapon, whether or not it exists yet. Writing through the
    // found record makes a repeated call for the same id take effect, which the speed test relies
    // on when it moves Iron from level 100 to 101 and then 151.
    void SetWeapon(const std::string& id, std::uint64_t level, bool obtained)
    {
        LiveAccount().Weapons->TryAdd(id, Equipment<SC_Equipment>(id, level, obtained));
        if (SC_Equipment* record = LiveAccount().Weapons->Find(id)) {
            record->Level = level;
            record->Obtained = obtained;
        }
    }

    Table_PcWeapon* table_ = nullptr;
    const PcWeaponData* iron_ = nullptr;
    const PcWeaponData* steel_ = nullptr;
};

TEST_F(WeaponFormulaTest, LevelOneUsesTheBaseValues)
{
    // The first argument picks the side, false for the player and true for the opponent; the
    // second is the weapon the hero carries.
    PlaceMainHero(false, iron_, nullptr);
    SetWeapon("LSword_Iron", 1, true);
    EXPECT_EQ(iron_->Get_WeaponLevel(true, false), 0u);
    // Attack is a percentage: 100 * 0.01 gives a ratio of 1.0. The expected value is computed in
    // float and then widened, because EXPECT_EQ compares exactly and a double calculation could
    // differ in the last digits.
    EXPECT_EQ(iron_->GetAttackRatio(false, false, false), static_cast<double>(100.0f * 0.01f));
    EXPECT_EQ(iron_->GetCriRatio(true, false), static_cast<double>(5.0f * 0.01f));
}

TEST_F(WeaponFormulaTest, AttackFactorOfTheWorkedExample)
{
    PlaceMainHero(false, iron_, nullptr);
    SetWeapon("LSword_Iron", 3, true);  // step 2
    // Attack 100 is a ratio of 1, so at step 2 the whole ratio is 1.1 * 1.1. The long literals
    // here are float results written out as doubles: this one, and 0.1 in single precision below.
    const double v = 1.2100000381469727;  // 1.1 ^ 2 in single precision
    EXPECT_EQ(iron_->GetAttackRatio(false, false, false), v);
    // An obtained weapon gives a tenth of its own attack ratio as an owned bonus, here about
    // 0.121.
    EXPECT_EQ(table_->GetHaveValue(false), 0.10000000149011612 * v);
    // With the last argument true the result is a full multiplier: 1 plus the owned bonus plus the
    // weapon's ratio, about 1 + 0.121 + 1.21 = 2.331.
    EXPECT_EQ(iron_->GetAttackRatio(false, false, true), 1.0 + 0.10000000149011612 * v + v);
}

TEST_F(WeaponFormulaTest, CriticalHitMultipliesBeforeTheOneIsAdded)
{
    PlaceMainHero(false, steel_, nullptr);
    SetWeapon("LSword_Steel", 1, false);  // held but not obtained: no owned bonus
    bool critical = false;
    // A draw of 0.0 falls under Steel's 50 % chance and gives a critical hit; the draw of 1.0
    // further down does not.
    RandomSource::Script({0.0});
    // Steel's ratio is 0.5 and its critical damage 1.5, to which the 0.2 is added: 1 + 0.5 * (1.5
    // + 0.2) = 1.85. Adding the 1 before multiplying would give 1.5 * 1.7 = 2.55.
    EXPECT_DOUBLE_EQ(steel_->GetAttackRatio(critical, true, 0.2, false), 1.85);
    RandomSource::Script({1.0});
    EXPECT_EQ(steel_->GetAttackRatio(critical, true, 0.2, false), 1.5);
    // The flag is an output that is written on a miss too, so a true from the call before does not
    // stay behind.
    EXPECT_FALSE(critical);
    RandomSource::Script({0.0});
    steel_->GetAttackRatio(critical, true, 0.2, false);
    EXPECT_TRUE(critical);
}

TEST_F(WeaponFormulaTest, SpeedsStopGrowingAtStepOneHundred)
{
    PlaceMainHero(false, iron_, nullptr);
    SetWeapon("LSword_Iron", 100, true);  // step 99
    const float attack99 = iron_->GetAttackSpeed(true, false);
    const float move99 = iron_->GetAddMoveSpeed(true, false);
    SetWeapon("LSword_Iron", 101, true);  // step 100
    const float attack100 = iron_->GetAttackSpeed(true, false);
    const float move100 = iron_->GetAddMoveSpeed(true, false);
    SetWeapon("LSword_Iron", 151, true);  // step 150
    // Growth still happens between steps 99 and 100, which places the limit at exactly 100 and not
    // just somewhere below 150.
    EXPECT_LT(attack99, attack100);
    EXPECT_LT(move99, move100);
    EXPECT_EQ(iron_->GetAttackSpeed(true, false), attack100);
    EXPECT_EQ(iron_->GetAddMoveSpeed(true, false), move100);
    // Base 1 plus 0.01 for each of 100 steps gives 2.0, and step 150 returns the same.
    EXPECT_EQ(attack100, 1.0f + 0.01f * 100.0f);
    // The other formulas keep growing.
    EXPECT_GT(iron_->GetCriRatio(true, false), static_cast<double>((5.0f + 0.5f * 100.0f) * 0.01f));
}

TEST_F(WeaponFormulaTest, NoMainHeroOrNoObtainedWeaponsGiveZero)
{
    SetWeapon("LSword_Iron", 50, false);
    EXPECT_EQ(iron_->Get_WeaponLevel(false, false), 0u);  // no main hero: even without the main check
    EXPECT_EQ(iron_->Get_WeaponLevel(true, false), 0u);
    PlaceMainHero(false, iron_, nullptr);
    // The level counts although the weapon is not obtained: 50 - 1 = 49. The owned bonuses below
    // do depend on the obtained flag and stay at zero.
    EXPECT_EQ(iron_->Get_WeaponLevel(true, false), 49u);
    EXPECT_EQ(table_->GetHaveValue(false), 0.0);
    EXPECT_EQ(table_->GetHaveCriDmg(false), 0.0);
}

TEST_F(WeaponFormulaTest, GradeFilter)
{
    // Steel is grade S and Broad is grade R; Iron (F) and Bow (D) drop out. The filter lists the
    // grades to keep, so an empty list yields no rows instead of all of them.
    const auto rows = table_->Get_dic_PcWeaponData({eWeaponGrade::S, eWeaponGrade::R});
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.begin()->first, ePcWeapon::LSword_Steel);
    EXPECT_TRUE(rows.ContainsKey(ePcWeapon::LSword_Broad));
    EXPECT_EQ(table_->Get_dic_PcWeaponData({eWeaponGrade::None}).Count(), 0u);
    EXPECT_EQ(table_->Get_dic_PcWeaponData({}).Count(), 0u);
}

// Each side reads its own collection and its own main hero.
TEST_F(WeaponFormulaTest, TwoSidedSteps)
{
    // All four levels differ, so the returned step shows which side and which weapon was read: 10
    // and 4 for the player's Iron and Steel, 20 and 2 for the opponent's.
    SetWeapon("LSword_Iron", 11, true);
    SetWeapon("LSword_Steel", 5, true);
    EnemyAccount().Weapons->TryAdd("LSword_Iron", Equipment<SC_Equipment_ServerRead>("LSword_Iron", 21, true));
    EnemyAccount().Weapons->TryAdd("LSword_Steel", Equipment<SC_Equipment_ServerRead>("LSword_Steel", 3, true));

    struct Case {
        const char* what;
        bool playerHero;
        bool enemyHero;
        // True reads the level of the main hero's weapon, here Iron, although the call is made on
        // Steel's row. False reads the level of the row's own weapon.
        bool bHveCheck;
        bool bEnemy;
        std::uint64_t step;
    };
    const Case cases[] = {
        {"own weapon, own hero", true, false, false, false, 4},
        {"main weapon, own hero", true, false, true, false, 10},
        {"own weapon, no own hero", false, true, false, false, 0},
        {"opponent's own weapon without its hero", false, false, false, true, 2},
        {"opponent's main weapon without its hero", true, false, true, true, 0},
        {"opponent's main weapon with its hero", false, true, true, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Heroes stay in place from one case to the next, so each case sets or removes both.
        if (c.playerHero) {
            PlaceMainHero(false, iron_, nullptr);
        } else {
            RemoveMainHero(false);
        }
        if (c.enemyHero) {
            PlaceMainHero(true, iron_, nullptr);
        } else {
            RemoveMainHero(true);
        }
        EXPECT_EQ(steel_->Get_WeaponLevel(c.bHveCheck, c.bEnemy), c.step);
    }
}

TEST_F(WeaponFormulaTest, OpponentBonusUsesTheOpponentsLevels)
{
    PlaceMainHero(false, iron_, nullptr);
    PlaceMainHero(true, iron_, nullptr);
    SetWeapon("LSword_Iron", 1, true);
    EnemyAccount().Weapons->TryAdd("LSword_Iron", Equipment<SC_Equipment_ServerRead>("LSword_Iron", 3, true));
    // Both sides hold Iron, at level 1 and level 3, so reading the wrong collection would swap 0.1
    // and 0.121.
    EXPECT_EQ(table_->GetHaveValue(false), 0.10000000149011612 * 1.0);
    EXPECT_EQ(table_->GetHaveValue(true), 0.10000000149011612 * 1.2100000381469727);
}

TEST_F(WeaponFormulaTest, CriticalChanceAddsTheSidesRelic)
{
    LoadTable<Table_Relic>(TableText("table_relic",
                                     R"({"RelicID":"Relic_CriticalChance","StartValue":5,"ValueIncrease":1},)"
                                     R"({"RelicID":"Relic_Co_CriticalChance","StartValue":2,"ValueIncrease":1})"),
                           "Table_Relic");
    // Drops whatever loading the table logged, so that the check at the end covers just the calls
    // below.
    clearLog();
    PlaceMainHero(false, iron_, nullptr);
    SetWeapon("LSword_Iron", 1, true);
    // A relic grows by its full level, not by level minus one: 5 + 1 * 1 = 6 and 2 + 1 * 2 = 4.
    // The first argument of GetCriRatio decides which of the two relics is added; the weapon's
    // share is 5 % both times.
    LiveAccount().Relics->TryAdd("Relic_CriticalChance", SC_Relic{1, 1, 0, true});   // 6 %
    LiveAccount().Relics->TryAdd("Relic_Co_CriticalChance", SC_Relic{1, 2, 0, true});  // 4 %
    EXPECT_EQ(iron_->GetCriRatio(true, false), static_cast<double>(5.0f * 0.01f + 6.0f / 100.0f));
    EXPECT_EQ(iron_->GetCriRatio(false, false), static_cast<double>(5.0f * 0.01f + 4.0f / 100.0f));
    EXPECT_TRUE(errorLines().empty());
}

// Another player's client wrote the opponent's document: ids without a row and missing records are
// skipped as level 0 and reported once.
TEST_F(WeaponFormulaTest, UntrustedOpponentDocument)
{
    PlaceMainHero(true, steel_, nullptr);
    auto& weapons = *EnemyAccount().Weapons;
    weapons.TryAdd("LSword_Iron", Equipment<SC_Equipment_ServerRead>("LSword_Iron", 1, true));
    weapons.TryAdd("NoSuchWeapon", Equipment<SC_Equipment_ServerRead>("NoSuchWeapon", 9, true));
    weapons.TryAdd("LSword_Broad", Equipment<SC_Equipment_ServerRead>("LSword_Broad", 0, true));
    // Iron at step 0 adds 0.1 * 1.0 and Broad 0.1 * 2.0. Subtracting one from an unsigned level of
    // 0 would wrap to a huge step, so level 0 has to be caught first.
    const double expected = 0.10000000149011612 * 1.0 + 0.10000000149011612 * 2.0;  // Broad's level 0 counts as step 0
    EXPECT_EQ(table_->GetHaveValue(true), expected);
    EXPECT_EQ(table_->GetHaveValue(true), expected);
    // The main weapon (Steel) has no record in the document.
    EXPECT_EQ(steel_->Get_WeaponLevel(true, true), 0u);
    // Each lookup runs twice, so the two lines expected below also show that a repeat is not
    // logged again.
    EXPECT_EQ(steel_->Get_WeaponLevel(true, true), 0u);
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("NoSuchWeapon"), std::string::npos);
    EXPECT_NE(lines[1].find("LSword_Steel"), std::string::npos);
}

}  // namespace
