// The skill, skill-item and weapon-skill tables and the skill formulas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/SC_PC.h"
#include "account/SC_PC_ServerRead.h"
#include "data/Table_Relic.h"
#include "data/Table_Skill.h"
#include "data/Table_SkillItem.h"
#include "data/Table_WeaponSkill.h"

namespace {

using datatest::TableText;

// Builds the JSON text of one skill row. The floats pass through `std::to_string`, which writes
// six decimals, so values finer than that would be lost. Passive is written as a JSON boolean but
// IncludeMain as the text "TRUE", so both spellings of a flag get loaded. `extra` needs its own
// leading comma.
std::string SkillRow(const std::string& id, float value1, float value2, int maxLv, std::uint64_t baseStone,
                     bool passive, const std::string& extra = "")
{
    return R"({"SkillID":")" + id + R"(","Value1":)" + std::to_string(value1) + R"(,"Value2":)" +
           std::to_string(value2) + R"(,"Value3":1.5,"Value4":0.05,"CastingLen":4,"MaxLv":)" + std::to_string(maxLv) +
           R"(,"Passive":)" + (passive ? "true" : "false") + R"(,"IncludeMain":"TRUE","Talk":"덤벼라!","BaseStone":)" +
           std::to_string(baseStone) + extra + "}";
}

class SkillTablesTest : public datatest::DataTest {
protected:
    // Returned as non-const because some tests add and erase rows in the loaded table to see how
    // the look-ups react.
    Table_Skill& LoadSkills(const std::string& rows)
    {
        return LoadTable<Table_Skill>(TableText("table_skill", rows), "Table_Skill");
    }

    /// A hero of the player's account (or of the opponent's) holding `skill` at `level`.
    void GiveSkill(bool bEnemy, int cardIndex, const std::string& skill, int level)
    {
        // The two sides use separate accounts and separate record types. This branch returns
        // early, so giving the opponent a skill leaves the player's heroes untouched.
        if (bEnemy) {
            // Each call starts a new hero list, so only the latest skill and level of this side
            // count.
            EnemyAccount().PC = std::make_shared<SC_UserInfo_ServerRead::PCList>();
            SC_PC_ServerRead hero;
            hero.CardIndex = cardIndex;
            SC_Skill_ServerRead record;
            record.Level = level;
            hero.Skills.TryAdd(skill, record);
            EnemyAccount().PC->push_back(hero);
            return;
        }
        LiveAccount().PC = std::make_shared<SC_UserInfo::PCList>();
        // A decoy hero with the next card index holds the same skill at level 99. It goes into the
        // list first, so a look-up that takes the first hero instead of matching CardIndex would
        // return 99 and fail the test.
        SC_PC other;
        other.CardIndex = cardIndex + 1;
        SC_Skill ignored;
        ignored.Level = 99;
        other.Skills.TryAdd(skill, ignored);
        SC_PC hero;
        hero.CardIndex = cardIndex;
        SC_Skill record;
        record.Level = level;
        hero.Skills.TryAdd(skill, record);
        LiveAccount().PC->push_back(other);
        LiveAccount().PC->push_back(hero);
    }

    /// The player's hero-stone relic at an effect value of `value`.
    void HeroStoneRelic(float value)
    {
        // ValueIncrease and TranscendenceValueIncrease are zero, so at level 1 the relic's effect
        // is just StartValue, which is the `value` passed in.
        LoadTable<Table_Relic>(
            TableText("table_relic",
                      R"({"RelicID":"Relic_HeroStone","SortType":"Util","Grade":"C","MaxLv":100,"TranscendenceMaxLv":5,)"
                      R"("ApplybyType":0,"TranscendenceProbability":50,"Drawlots":1,"Volt":10,"StartValue":)" +
                          std::to_string(value) +
                          R"(,"ValueIncrease":0,"TranscendenceValueIncrease":0,"VoltIncrease":0})"),
            "Table_Relic");
        SC_Relic record;
        record.Level = 1;
        record.Amount = 1;
        record.Obtained = true;
        // Unlike the hero list, Relics is not created here; the record is added to the dictionary
        // the live account already holds.
        LiveAccount().Relics->TryAdd("Relic_HeroStone", record);
    }
};

TEST_F(SkillTablesTest, RowsAndRunTimeFields)
{
    // Mixes active and passive rows, and one id with a blank in it, which has to match an enum
    // name that has none.
    Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false) + "," + SkillRow("Attack", 0, 1, 100, 20, true) +
                                    "," + SkillRow("Black Flower", 15, 20, 100, 10, false) + "," +
                                    SkillRow("HP", 0, 1, 100, 20, true));
    EXPECT_EQ(Table_Skill::Instance(), &table);
    SkillData* aggro = table.Get_SkillData(eSkill::Aggro);
    ASSERT_NE(aggro, nullptr);
    // Both names of the look-up must lead to the same row, not to a copy.
    EXPECT_EQ(table.GetSkillData(eSkill::Aggro), aggro);
    EXPECT_EQ(aggro->SkillName, "Aggro");
    // The description key isn't a cell of the row; it is the skill's name with "_Desc" added.
    EXPECT_EQ(aggro->SkillDesc, "Aggro_Desc");
    EXPECT_EQ(aggro->Value3, 1.5f);
    EXPECT_EQ(aggro->Value4, 0.05f);
    EXPECT_EQ(aggro->CastingLen, 4.0f);
    EXPECT_TRUE(aggro->IncludeMain);
    EXPECT_EQ(aggro->Talk, "덤벼라!");
    EXPECT_EQ(aggro->BaseStone, 10u);
    // The two maximum times are filled from Value1 and Value2 (5 and 20) during the load, while
    // the accumulated time and count start at zero.
    EXPECT_EQ(aggro->fMaxTime1, 5.0f);
    EXPECT_EQ(aggro->fMaxTime2, 20.0f);
    EXPECT_EQ(aggro->fAccumTime2, 0.0f);
    EXPECT_EQ(aggro->iAccumCount, 0);
    // The name keeps the cell's text; the key reads it without the blank.
    const SkillData* flower = table.Get_SkillData(eSkill::BlackFlower);
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->SkillName, "Black Flower");
    EXPECT_EQ(table.Get_SkillData(eSkill::FireDragon), nullptr);
    // The accessor hands out the table's own list, so a change made through either is seen by
    // both.
    EXPECT_EQ(&table.Get_AllSkillData(), &table.list_skilldata);
}

TEST_F(SkillTablesTest, LookUpFollowsTheRowList)
{
    // Aggro appears at positions 0 and 2 with different Value1 cells, so the tests below can tell
    // which of the two rows a look-up finds.
    Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false) + "," + SkillRow("HP", 0, 1, 100, 20, true) +
                                    "," + SkillRow("Aggro", 7, 20, 100, 10, false));
    EXPECT_EQ(table.Get_SkillData(eSkill::Aggro), &table.list_skilldata[0]) << "the first of two rows of an id";
    // This miss comes before the row is added on purpose: a remembered "not found" would make the
    // check after the insertion fail.
    EXPECT_EQ(table.Get_SkillData(eSkill::FireDragon), nullptr);
    // Rows changed after a look-up are seen by the next one.
    SkillData dragon;
    dragon.SkillID = eSkill::FireDragon;
    // Adding to the vector may move its storage, so pointers from earlier look-ups must not be
    // used after this. The checks fetch each row anew and compare it with its current address.
    table.list_skilldata.push_back(dragon);
    EXPECT_EQ(table.Get_SkillData(eSkill::FireDragon), &table.list_skilldata[3]);
    // Erasing the first Aggro shifts the rest down by one: HP goes from 1 to 0 and the second
    // Aggro from 2 to 1. A position kept from before would now point at the wrong row.
    table.list_skilldata.erase(table.list_skilldata.begin());
    EXPECT_EQ(table.Get_SkillData(eSkill::Aggro), &table.list_skilldata[1]);
    EXPECT_EQ(table.Get_SkillData(eSkill::HP), &table.list_skilldata[0]);
}

TEST_F(SkillTablesTest, PassiveListIsNewOnEachCall)
{
    Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false) + "," + SkillRow("Attack", 0, 1, 100, 20, true) +
                                    "," + SkillRow("HP", 0, 1, 100, 20, true));
    std::vector<SkillData*> passives = table.Get_AllPassiveSkillData();
    ASSERT_EQ(passives.size(), 2u);
    // The entries point into the table, so they become invalid once rows are added or erased.
    EXPECT_EQ(passives[0], &table.list_skilldata[1]) << "the table's own rows, in table order";
    EXPECT_EQ(passives[1], &table.list_skilldata[2]);
    // Emptying the returned list affects only the caller's copy; the next call collects the two
    // passive rows again.
    passives.clear();
    EXPECT_EQ(table.Get_AllPassiveSkillData().size(), 2u);
}

TEST_F(SkillTablesTest, RowWithoutSkillIDStopsTheLoad)
{
    // A row without its id ends the whole load, so the valid HP row after it is lost too and only
    // Aggro remains. The weapon-skill table behaves differently and skips such a row.
    const Table_Skill& table =
        LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false) + R"(,{"Value1":1},)" + SkillRow("HP", 0, 1, 100, 20, true));
    EXPECT_EQ(table.list_skilldata.size(), 1u);
    EXPECT_FALSE(table.loadedToEnd());
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(SkillTablesTest, LevelDefaultsToOne)
{
    const Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false));
    const SkillData& aggro = *table.Get_SkillData(eSkill::Aggro);
    EXPECT_EQ(aggro.Get_Level(false, 7), 1) << "no account";
    EXPECT_EQ(aggro.Get_Level(true, 7), 1) << "no opponent";
    // Called only for its effect: from here on an account exists, but it has no hero list yet.
    LiveAccount();
    EXPECT_EQ(aggro.Get_Level(false, 7), 1) << "no hero list";
    // Heroes 7 and 8 now exist, both with another skill only. The next two checks thus separate a
    // known hero without this skill from an unknown hero.
    GiveSkill(false, 7, "DipShot", 4);
    EXPECT_EQ(aggro.Get_Level(false, 7), 1) << "no record of this skill";
    EXPECT_EQ(aggro.Get_Level(false, 9), 1) << "no such hero";
    GiveSkill(false, 7, "Aggro", 4);
    EXPECT_EQ(aggro.Get_Level(false, 7), 4);
    EXPECT_EQ(aggro.Get_Level(true, 7), 1) << "the opponent's side is its own";
    GiveSkill(true, 7, "Aggro", 9);
    EXPECT_EQ(aggro.Get_Level(true, 7), 9);
    EXPECT_EQ(aggro.Get_Level(false, 7), 4);
}

TEST_F(SkillTablesTest, ValuePerLevel)
{
    // The value is Value1 plus the level times Value2, and the last argument asks for the level
    // after the current one. At level 1 that is 5 + 1 × 0.5 = 5.5, then 6.0; at level 3 it is 6.5,
    // then 7.0. Halves are exact in a float, so plain equality works.
    const Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 0.5f, 100, 10, false));
    const SkillData& aggro = *table.Get_SkillData(eSkill::Aggro);
    EXPECT_EQ(aggro.Get_Value_perLevel(false, 1, false), 5.5f) << "level 1 without a record";
    EXPECT_EQ(aggro.Get_Value_perLevel(false, 1, true), 6.0f);
    GiveSkill(false, 1, "Aggro", 3);
    EXPECT_EQ(aggro.Get_Value_perLevel(false, 1, false), 6.5f);
    EXPECT_EQ(aggro.Get_Value_perLevel(false, 1, true), 7.0f);
}

TEST_F(SkillTablesTest, StoneCostOfTheNextLevel)
{
    const Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false));
    const SkillData& aggro = *table.Get_SkillData(eSkill::Aggro);
    struct Case {
        int level;
        double stones;
        double tolerance;
    };
    // The tolerance follows the number of decimals written for the expected cost. The zero at
    // level 1 demands exactly 11. No relic is loaded in this test, so these are the full costs
    // without a reduction.
    for (const Case& c : {Case{1, 11.0, 0.0}, Case{2, 32.1096, 0.0001}, Case{11, 222.828, 0.001},
                          Case{100, 31621.16, 0.01}}) {
        // Replaces the hero list on each round, so every case starts from its own level rather
        // than adding to the one before.
        GiveSkill(false, 1, "Aggro", c.level);
        EXPECT_NEAR(aggro.Get_NeedStoneAmount(false, 1), c.stones, c.tolerance) << c.level;
    }
}

TEST_F(SkillTablesTest, StoneCostLessTheOwnHeroStoneRelic)
{
    const Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false));
    const SkillData& aggro = *table.Get_SkillData(eSkill::Aggro);
    LiveAccount();
    HeroStoneRelic(10.0f);
    // No hero record exists, so level 1 applies with its full cost of 11. The relic takes off 10
    // percent: 11 × (1 − 10 / 100) = 9.9. The tolerance is far below the error of a float, so the
    // calculation has to stay in double.
    EXPECT_NEAR(aggro.Get_NeedStoneAmount(false, 1), 9.9, 1e-12);
    // The opponent's cost also takes the player's relic.
    EXPECT_NEAR(aggro.Get_NeedStoneAmount(true, 1), 9.9, 1e-12);
}

TEST_F(SkillTablesTest, StoneCostNeverTurnsIntoAGain)
{
    const Table_Skill& table = LoadSkills(SkillRow("Aggro", 5, 20, 100, 10, false));
    LiveAccount();
    // At 150 percent the plain formula would give 11 × (1 − 1.5) = −5.5. The cost is held at zero,
    // so raising a skill can't hand out stones.
    HeroStoneRelic(150.0f);
    EXPECT_EQ(table.Get_SkillData(eSkill::Aggro)->Get_NeedStoneAmount(false, 1), 0.0);
}

TEST_F(SkillTablesTest, SkillItemValuesByGrade)
{
    std::string row = R"({"ID":"b02_Armor")";
    // Writes the column pairs "Grade1-1" and "Grade1-2" up to grade 6, with the grade itself in
    // the first and ten times the grade in the second. Each result therefore tells which column it
    // came from.
    for (int grade = 1; grade <= 6; ++grade) {
        row += ",\"Grade" + std::to_string(grade) + "-1\":" + std::to_string(grade) + ",\"Grade" + std::to_string(grade) +
               "-2\":" + std::to_string(grade * 10);
    }
    row += "}";
    const Table_SkillItem& table = LoadTable<Table_SkillItem>(TableText("table_skillitem", row), "Table_SkillItem");
    ASSERT_NE(table.Get_SkillitemData(eEquipType::b02_Armor), nullptr);
    EXPECT_EQ(table.Get_SkillitemData(eEquipType::a01_Weapon), nullptr);
    struct Case {
        eGrade grade;
        float first, second;
    };
    // None and Max have no columns of their own and fall back to those of grade 1.
    for (const Case& c : {Case{eGrade::None, 1, 10}, Case{eGrade::a01_Normal, 1, 10}, Case{eGrade::a02_Rare, 2, 20},
                          Case{eGrade::a03_Unique, 3, 30}, Case{eGrade::a04_Epic, 4, 40},
                          Case{eGrade::a05_PerfectEpic, 5, 50}, Case{eGrade::a06_Legend, 6, 60},
                          Case{eGrade::Max, 1, 10}}) {
        EXPECT_EQ(table.Get_SkillItemValue(eEquipType::b02_Armor, c.grade), (std::vector<float>{c.first, c.second}))
            << static_cast<int>(c.grade);
    }
    // A kind without a row still gives two values, both zero, so a caller can read both entries
    // without checking the size.
    EXPECT_EQ(table.Get_SkillItemValue(eEquipType::s06_Volt, eGrade::a02_Rare), (std::vector<float>{0, 0}));
}

TEST_F(SkillTablesTest, WeaponSkillLevelColumns)
{
    // The key has to be spelled exactly like this, since that is the column the loader looks for.
    std::string row = R"({"WeaopnID":"c01_Helmet")";
    for (int level = 1; level <= 10; ++level) {
        const std::string digits = std::to_string(level);
        // Level 3 gets 250 in place of 300, so its damage can't be mistaken for the level number.
        // Damage cells are percentages that get divided by 100: 250 is read as 2.5 and level 10's
        // 1000 as 10.
        row += ",\"Damage" + digits + "\":" + std::to_string(level == 3 ? 250 : 100 * level) + ",\"Percentage" + digits +
               "\":" + std::to_string(100 - level) + ",\"Amount" + digits + "\":" + std::to_string(10 * level);
    }
    row += "}";
    const Table_WeaponSkill& table = LoadTable<Table_WeaponSkill>(TableText("table_weaponskill", row), "Table_WeaponSkill");
    EXPECT_FLOAT_EQ(table.Get_WeaponSkillDmg(eEquipType::c01_Helmet, 3), 2.5f);
    EXPECT_EQ(table.Get_WeaponSkillDmg(eEquipType::c01_Helmet, 3), 2.5f);
    // Level 10 is the last column set: Percentage is 100 − 10 = 90 and Amount is 10 × 10 = 100,
    // and neither is divided.
    const WeaponSkillData* tenth = table.Get_WeaponSkillData(eEquipType::c01_Helmet, 10);
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->Damage, 10.0f);
    EXPECT_EQ(tenth->EnchantPercentage, 90);
    EXPECT_EQ(tenth->EnchantAmount, 100);
    // Levels run from 1 to 10, so the values just outside, 0 and 11, give null instead of reading
    // beyond the stored list.
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::c01_Helmet, 0), nullptr);
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::c01_Helmet, 11), nullptr);
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::c02_Helmet, 1), nullptr);
    // Where the row look-up gives null, the damage look-up gives zero, so its callers need no null
    // check.
    EXPECT_EQ(table.Get_WeaponSkillDmg(eEquipType::c02_Helmet, 1), 0.0f);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SkillTablesTest, WeaponSkillMissingColumnsAndRows)
{
    // A level whose columns are missing keeps zeros (one line per missing column); a row without
    // "WeaopnID" is skipped after its line.
    const std::string rows = R"({"WeaopnID":"a01_Weapon","Damage1":100,"Percentage1":5,"Amount1":6},{"Damage1":100})";
    const Table_WeaponSkill& table = LoadTable<Table_WeaponSkill>(TableText("table_weaponskill", rows), "Table_WeaponSkill");
    ASSERT_EQ(table.Dic_WeaponSkillDmg.Count(), 1u);
    // The list has ten entries however many columns the row has, so an index by level stays valid.
    EXPECT_EQ(table.Dic_WeaponSkillDmg.Find(eEquipType::a01_Weapon)->size(), 10u);
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::a01_Weapon, 1)->EnchantAmount, 6);
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::a01_Weapon, 2)->Damage, 0.0f);
    // Levels 2 to 10 each lack three columns, which makes 9 × 3 = 27 lines. The row without an id
    // adds just one, as it is skipped before its level columns are checked.
    EXPECT_EQ(KeyCheckLines().size(), 27u + 1u);
    // Neither kind of gap counts as a failed load.
    EXPECT_TRUE(table.loadedToEnd());
}

TEST_F(SkillTablesTest, SecondWeaponSkillRowOfAKindIsRejected)
{
    std::string rows;
    // The repeated kind comes third, with a different kind on each side: one is loaded before the
    // stop, the other is never reached.
    for (const char* kind : {"a01_Weapon", "a02_Weapon", "a01_Weapon", "a03_Weapon"}) {
        std::string row = std::string(R"({"WeaopnID":")") + kind + "\"";
        for (int level = 1; level <= 10; ++level) {
            const std::string digits = std::to_string(level);
            // `rows` is still empty while the first row is built, so the first a01_Weapon gets 100
            // and only its repeat gets 900. If the repeat replaced it, the damage would read 9
            // instead of 1.
            row += ",\"Damage" + digits + "\":" + (std::string(kind) == "a01_Weapon" && !rows.empty() ? "900" : "100") +
                   ",\"Percentage" + digits + "\":1,\"Amount" + digits + "\":1";
        }
        // Appended only after the inner loop, because the damage choice above depends on whether
        // an earlier row exists.
        rows += (rows.empty() ? "" : ",") + row + "}";
    }
    const Table_WeaponSkill& table = LoadTable<Table_WeaponSkill>(TableText("table_weaponskill", rows), "Table_WeaponSkill");
    EXPECT_EQ(table.Get_WeaponSkillDmg(eEquipType::a01_Weapon, 1), 1.0f) << "the first row of the kind stays";
    EXPECT_NE(table.Get_WeaponSkillData(eEquipType::a02_Weapon, 1), nullptr);
    EXPECT_EQ(table.Get_WeaponSkillData(eEquipType::a03_Weapon, 1), nullptr) << "the load stops at the repeat";
    EXPECT_FALSE(table.loadedToEnd());
    // The single line must name the repeated kind, so that the faulty row can be found in the
    // data.
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("a01_Weapon"), std::string::npos);
}

}  // namespace
