// Relic rows, their effect and cost formulas and the relic-stat look-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataTestSupport.h"
#include "data/RelicStat.h"
#include "data/SideCollections.h"
#include "data/Table_Relic.h"

namespace {

using datatest::TableText;

// Checks how relic rows turn into effect values, volt costs and stats for the two sides of a duel.
// The fixture loads three rows and keeps a pointer to the Relic_HP one; SetRelic then writes the
// live account's record, and the formulas combine the row's numbers with that record's level and
// transcendence. The opponent has a separate collection, filled directly. Relic_RelicVoltDown
// links the two formulas, since its effect value lowers the volt cost.
std::string RelicRow(const std::string& id, const std::string& grade, const std::string& values)
{
    return R"({"RelicID":")" + id + R"(","SortType":"Main","Grade":")" + grade +
           R"(","MaxLv":100,"TranscendenceMaxLv":5,"ApplybyType":0,"TranscendenceProbability":50,"Drawlots":1,)" +
           values + "}";
}

class RelicFormulaTest : public datatest::DataTest {
protected:
    RelicFormulaTest()
    {
        const std::string rows =
            RelicRow("Relic_HP", "D", R"("Volt":100,"StartValue":5,"ValueIncrease":2,"TranscendenceValueIncrease":0.5,"VoltIncrease":0.1)") + "," +
            RelicRow("Relic_RelicVoltDown", "C", R"("Volt":10,"StartValue":0,"ValueIncrease":10,"TranscendenceValueIncrease":0,"VoltIncrease":0)") + "," +
            RelicRow("Relic_Attack", "S", R"("Volt":10,"StartValue":1,"ValueIncrease":1,"TranscendenceValueIncrease":0,"VoltIncrease":0)");
        table_ = &LoadTable<Table_Relic>(TableText("table_relic", rows), "Table_Relic");
        hp_ = table_->Get_RelicData(eRelic::Relic_HP);
    }

    void SetRelic(const std::string& id, int level, int transcendence)
    {
        // TryAdd leaves a record that is already there in place, so one call serves both to add a
        // relic and to change it.
        LiveAccount().Relics->TryAdd(id, SC_Relic{});
        SC_Relic* record = LiveAccount().Relics->Find(id);
        record->Level = level;
        record->TranscendenceLevel = transcendence;
        record->Amount = 1;
        record->Obtained = true;
    }

    Table_Relic* table_ = nullptr;
    const RelicData* hp_ = nullptr;
};

TEST_F(RelicFormulaTest, RowTexts)
{
    ASSERT_NE(hp_, nullptr);
    EXPECT_EQ(hp_->RelicName, "Relic_HP");
    EXPECT_EQ(hp_->RelicDesc, "Relic_HP_Desc");
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(RelicFormulaTest, EffectValues)
{
    struct Case {
        int level;
        int transcendence;
        double value;
    };
    // The value is 5 + level × 2 × (1 + 0.5 × transcendence): 3/2 gives 5 + 3 × 2 × 2 = 17 and 1/1
    // gives 5 + 3 = 8. With neither level nor transcendence the result is 0, not the start value,
    // but 0/2 does give the 5.
    const Case cases[] = {{0, 0, 0.0}, {-1, 0, 0.0}, {0, 2, 5.0}, {3, 0, 11.0}, {3, 2, 17.0}, {1, 1, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.transcendence));
        EXPECT_EQ(hp_->Get_Value(c.level, c.transcendence), c.value);
    }
}

TEST_F(RelicFormulaTest, VoltCostOfTheWorkedExample)
{
    // The cost is 100 raised to 0.1 × (level - 1) + 1.05, so the exponent is 1.05 at level 1 and
    // 1.45 at level 5. The long decimals are the results rounded to float.
    EXPECT_EQ(hp_->Get_Volt(1), 125.89251708984375);
    EXPECT_EQ(hp_->Get_Volt(5), 794.3280029296875);
    // Worked out in float because an exponent in double could change the last digits and fail the
    // exact comparison.
    const float exponentAtZero = 0.1f * -1.0f + 1.05f;
    EXPECT_EQ(hp_->Get_Volt(0), static_cast<double>(static_cast<float>(std::pow(100.0, static_cast<double>(exponentAtZero)))));
    SetRelic("Relic_RelicVoltDown", 1, 0);  // 10 %
    EXPECT_EQ(hp_->Get_Volt(1), 113.30326538085937);
}

TEST_F(RelicFormulaTest, DiscountOfAHundredPercentOrMoreCostsNothing)
{
    struct Case {
        int level;
        double cost;
    };
    // The discount relic starts at 0 and gains 10 a level, so levels 10 and 15 mean 100 and 150
    // percent off. Both must cost 0, not a negative amount; level 9 leaves one tenth.
    const Case cases[] = {{10, 0.0}, {15, 0.0}, {9, 125.89251708984375 * 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetRelic("Relic_RelicVoltDown", c.level, 0);
        EXPECT_NEAR(hp_->Get_Volt(1), c.cost, 1e-9);
        EXPECT_GE(hp_->Get_Volt(1), 0.0);
    }
}

TEST_F(RelicFormulaTest, CurrentAndNextValues)
{
    SetRelic("Relic_HP", 3, 2);
    EXPECT_EQ(hp_->Get_CurValue(false), 17.0);
    // The first flag adds a level, the second a transcendence: from 3/2 the next values are 21 for
    // 4/2, 20 for 3/3 and 25 for 4/3.
    EXPECT_EQ(hp_->Get_NextValue(true, false), hp_->Get_Value(4, 2));
    EXPECT_EQ(hp_->Get_NextValue(false, true), hp_->Get_Value(3, 3));
    EXPECT_EQ(hp_->Get_NextValue(true, true), hp_->Get_Value(4, 3));
    EXPECT_EQ(RelicStat::Get_RelicStat(false, eRelic::Relic_HP), 17.0);
}

TEST_F(RelicFormulaTest, ValuesFollowTheRecordAndTheCollectionAsked)
{
    SetRelic("Relic_HP", 3, 2);
    EXPECT_EQ(hp_->Get_CurValue(false), 17.0);
    // A value remembered from the call above would still be 17 here, while level 1 gives 5 + 2 =
    // 7. Replacing the collection below shows in the same way that no old record is kept.
    SetRelic("Relic_HP", 1, 0);  // the same record, changed
    EXPECT_EQ(hp_->Get_CurValue(false), 7.0);
    LiveAccount().Relics = std::make_shared<SC_UserInfo::RelicMap>();  // a new collection without it
    EXPECT_EQ(hp_->Get_CurValue(false), 0.0);
    SetRelic("Relic_HP", 3, 2);
    EXPECT_EQ(hp_->Get_CurValue(false), 17.0);
    const std::string sameId = std::string("Relic_") + "HP";  // another string naming the same record
    EXPECT_EQ(SideCollections::RelicLevel(false, sameId)->TranscendenceLevel, 2);
    EXPECT_FALSE(SideCollections::RelicLevel(false, "Relic_HQ").has_value());
    EXPECT_EQ(hp_->Get_CurValue(true), 0.0);  // the opponent's side is its own
}

TEST_F(RelicFormulaTest, RelicStatOfBothSides)
{
    EXPECT_EQ(RelicStat::Get_RelicStat(false, eRelic::Relic_HP), 0.0);  // no account yet
    EXPECT_EQ(RelicStat::Get_RelicStat(true, eRelic::Relic_HP), 0.0);   // no duel loaded
    SetRelic("Relic_HP", 1, 0);
    // The opponent's record has level 3 and no transcendence, so its value is 5 + 6 = 11, against
    // 7 for the live account at level 1.
    EnemyAccount().Relics->TryAdd("Relic_HP", SC_Relic_ServerRead{1, 3, 0, true});
    EXPECT_EQ(RelicStat::Get_RelicStat(false, eRelic::Relic_HP), 7.0);
    EXPECT_EQ(RelicStat::Get_RelicStat(true, eRelic::Relic_HP), 11.0);
    EXPECT_EQ(RelicStat::Get_RelicStat(false, eRelic::Relic_GoldDrop), 0.0);  // no row
    ServerInfo::Instance()->m_EnemyUserInfo->Relics.reset();
    EXPECT_EQ(RelicStat::Get_RelicStat(true, eRelic::Relic_HP), 0.0);
}

TEST_F(RelicFormulaTest, OpponentWithoutTheRecordCountsLevelZeroOnce)
{
    EnemyAccount();
    EXPECT_EQ(RelicStat::Get_RelicStat(true, eRelic::Relic_Attack), 0.0);
    // The repeated look-up must give 0 again without adding a second error line.
    EXPECT_EQ(RelicStat::Get_RelicStat(true, eRelic::Relic_Attack), 0.0);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("Relic_Attack"), std::string::npos);
}

TEST_F(RelicFormulaTest, BackgroundByGrade)
{
    struct Case {
        const char* grade;
        const char* sprite;
    };
    const Case cases[] = {{"D", "relic_icon01"}, {"C", "relic_icon02"}, {"B", "relic_icon03"}, {"A", "relic_icon04"},
                          {"S", "relic_icon04"}, {"R", "relic_icon04"}, {"F", "relic_icon04"}, {"None", "relic_icon04"}};
    for (const Case& c : cases) {
        RelicData data;
        data.Grade = EnumFromName<eWeaponGrade>(c.grade).value();
        EXPECT_EQ(data.Get_BGSpriteName(), c.sprite) << c.grade;
    }
}

TEST_F(RelicFormulaTest, GradeListAndLookUp)
{
    // No row has the grade None, so it adds nothing, and the results keep table order, C before S.
    const std::vector<const RelicData*> rows = table_->Get_RelicDataList({eWeaponGrade::C, eWeaponGrade::S, eWeaponGrade::None});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->RelicID, eRelic::Relic_RelicVoltDown);
    EXPECT_EQ(rows[1]->RelicID, eRelic::Relic_Attack);
    EXPECT_EQ(table_->Get_RelicData(eRelic::Relic_GolVolHP), nullptr);
}

TEST_F(RelicFormulaTest, MissingRelicIdStopsTheLoad)
{
    // The first row lacks most of its value columns and is still kept; the second has no RelicID,
    // which ends the load early.
    const Table_Relic& table = LoadTable<Table_Relic>(
        TableText("table_relic", RelicRow("Relic_HP", "D", R"("Volt":1)") + R"(,{"SortType":"Main"})"), "Table_Relic");
    EXPECT_EQ(table.list_RelicData.size(), 1u);
    EXPECT_FALSE(table.loadedToEnd());
}

}  // namespace
