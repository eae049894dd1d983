// Symbol rows and their formulas on both sides of a duel.

#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "data/Table_PcSymbol.h"
#include "framework/RandomSource.h"

namespace {

using datatest::TableText;

// Checks the numbers a symbol row yields for either side of a duel, and what a faulty row does to
// the load. The fixture loads three rows built by this function, and each test then places main
// heroes and writes symbol records into the live or the enemy account before it asks a formula.
// That order matters, because a side without a main hero reads every level step as 0. The steps
// are the level minus one, so level 1 gives the plain row values. Expected values repeat the float
// and double arithmetic exactly, since they are compared without tolerance.
std::string SymbolRow(const std::string& id, const std::string& grade, const std::string& stats,
                      const std::string& tex = "0.1,0.2,0.3,0.4")
{
    return R"({"PCSymbol":")" + id + R"(","NextComposite":"None","Pre":"None","Desc":"","ItemIcon":")" + id +
           R"(","Grade":")" + grade + R"(","Star":1,"Stone":10,"CompositeProbability":50,"Drawlots":1,)" + stats +
           R"(,"TexPosSize":")" + tex + "\"}";
}

// Percent columns are scaled by 0.01f in the formulas, so HP 50 counts as 0.5 and DmgReduction 10
// as a damage factor of 0.9.
const char* const kPlainStats =
    R"("HP":50,"DmgReflex":2,"DmgReduction":10,"Evasion":5,"VampireBlood":3,"HPIncrease":1.05,)"
    R"("DmgReflexIncrease":0.5,"DmgReductionIncrease":1,"EvasionIncrease":0.5,"VampireBloodIncrease":0.1)";

class SymbolFormulaTest : public datatest::DataTest {
protected:
    // The R row starts at 90 % reduction and gains 5 per step, so it reaches full reduction within
    // three levels; the F and C rows share the plain stats and differ only in symbol and grade.
    SymbolFormulaTest()
    {
        const std::string rows = SymbolRow("Symbol_F_1", "F", kPlainStats) + "," +
                                 SymbolRow("Symbol_C_1", "C", kPlainStats) + "," +
                                 SymbolRow("Symbol_R_5", "R",
                                           R"("HP":10,"DmgReflex":0,"DmgReduction":90,"Evasion":0,"VampireBlood":0,)"
                                           R"("HPIncrease":1,"DmgReflexIncrease":0,"DmgReductionIncrease":5,)"
                                           R"("EvasionIncrease":0,"VampireBloodIncrease":0)");
        table_ = &LoadTable<Table_PcSymbol>(TableText("table_pcsymbol", rows), "Table_PcSymbol");
        f1_ = table_->Get_PcSymbolData(ePcSymbol::Symbol_F_1);
        c1_ = table_->Get_PcSymbolData(ePcSymbol::Symbol_C_1);
        r5_ = table_->Get_PcSymbolData(ePcSymbol::Symbol_R_5);
    }

    // Level and flag are written again after TryAdd, so a repeated call for the same id changes
    // the existing record instead of leaving its old level.
    void SetSymbol(const std::string& id, std::uint64_t level, bool obtained)
    {
        LiveAccount().Symbols->TryAdd(id, Equipment<SC_Equipment>(id, level, obtained));
        SC_Equipment* record = LiveAccount().Symbols->Find(id);
        record->Level = level;
        record->Obtained = obtained;
    }

    Table_PcSymbol* table_ = nullptr;
    const PcSymbolData* f1_ = nullptr;
    const PcSymbolData* c1_ = nullptr;
    const PcSymbolData* r5_ = nullptr;
};

TEST_F(SymbolFormulaTest, LoadsTheMarkPlacement)
{
    ASSERT_NE(f1_, nullptr);
    EXPECT_EQ(f1_->TexPosSize, (engine::Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(f1_->ItemIcon, "Symbol_F_1");
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SymbolFormulaTest, LevelOneUsesTheBaseValues)
{
    PlaceMainHero(false, nullptr, f1_);
    SetSymbol("Symbol_F_1", 1, true);
    EXPECT_EQ(f1_->DmgReductionRatio(true, false), 1.0f - 10.0f * 0.01f);
    EXPECT_EQ(f1_->EvasionRatio(true, false), 5.0f * 0.01f);
    EXPECT_EQ(f1_->VampireBloodRatio(true, false), 3.0f * 0.01f);
    EXPECT_EQ(f1_->DmgReflexRatio(true, false, false), static_cast<double>(2.0f * 0.01f));
}

// With the last argument set, the factor is 1 plus the bonus for obtained symbols plus the
// symbol's own ratio: 1 + 0.1 * 0.5 + 0.5 = 1.55. The long constant is 0.1f widened to double.
TEST_F(SymbolFormulaTest, HpFactorOfTheWorkedExample)
{
    PlaceMainHero(false, nullptr, f1_);
    SetSymbol("Symbol_F_1", 1, true);
    EXPECT_EQ(f1_->GetHpRatio(false, false, false), 0.5);
    EXPECT_EQ(f1_->GetHpRatio(false, false, true), 1.0 + 0.10000000149011612 * 0.5 + 0.5);
}

// The same symbol is level 2 on our side and level 11 on the other, so the bonuses are about
// 0.0525 (one step) and 0.0814 (ten steps). Mixing up the accounts would swap them.
TEST_F(SymbolFormulaTest, OpponentBonusUsesTheOpponentsOwnLevels)
{
    PlaceMainHero(false, nullptr, f1_);
    PlaceMainHero(true, nullptr, f1_);
    SetSymbol("Symbol_C_1", 2, true);
    EnemyAccount().Symbols->TryAdd("Symbol_C_1", Equipment<SC_Equipment_ServerRead>("Symbol_C_1", 11, true));
    // The power is taken in double and narrowed to float before the product; another rounding
    // order could miss the exact comparison.
    const double v10 = static_cast<float>(50.0f * 0.01f) * static_cast<float>(std::pow(static_cast<double>(1.05f), 10.0));
    EXPECT_EQ(table_->GetHaveValue(true), 0.10000000149011612 * v10);
    const double v1 = static_cast<float>(50.0f * 0.01f) * 1.05f;
    EXPECT_EQ(table_->GetHaveValue(false), 0.10000000149011612 * v1);
}

// Level 30 would be step 29, but the record alone is not enough. Placing the opponent's hero
// afterwards turns the same record's step from 0 into 29.
TEST_F(SymbolFormulaTest, WithoutTheSidesMainHeroEveryStepIsZero)
{
    SetSymbol("Symbol_F_1", 30, true);
    EXPECT_EQ(f1_->Get_SymbolLevel(false, false), 0u);
    EXPECT_EQ(f1_->Get_SymbolLevel(true, false), 0u);
    EXPECT_EQ(f1_->DmgReductionRatio(false, false), 1.0f - 10.0f * 0.01f);
    EnemyAccount().Symbols->TryAdd("Symbol_F_1", Equipment<SC_Equipment_ServerRead>("Symbol_F_1", 30, true));
    EXPECT_EQ(f1_->Get_SymbolLevel(false, true), 0u);  // the opponent needs its main hero as well
    PlaceMainHero(true, nullptr, f1_);
    EXPECT_EQ(f1_->Get_SymbolLevel(false, true), 29u);
}

// Level 2 gives 95 % and a factor near 0.05. Level 10 would give 90 + 9 * 5 = 135 % and a raw
// factor of -0.35, which has to come out as 0.
TEST_F(SymbolFormulaTest, DamageReductionFactorStaysWithinZeroAndOne)
{
    PlaceMainHero(false, nullptr, r5_);
    struct Case {
        std::uint64_t level;
        float factor;
    };
    // 90 % + 5 % per step: from step 2 on the raw factor is 0 or below.
    const Case cases[] = {{1, 1.0f - 90.0f * 0.01f}, {2, 1.0f - 95.0f * 0.01f}, {3, 0.0f}, {10, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetSymbol("Symbol_R_5", c.level, true);
        const float factor = r5_->DmgReductionRatio(false, false);
        EXPECT_EQ(factor, c.factor);
        EXPECT_GE(factor, 0.0f);
        EXPECT_LE(factor, 1.0f);
    }
}

// Only Symbol_F_1 adds to the bonus, 0.1 * 0.5 = 0.05; Symbol_Z_9 has no table row and adds
// nothing. The main symbol without a record falls back to step 0, so its own HP ratio stays 0.5.
// Several queries meet the same two ids, yet each id is logged once.
TEST_F(SymbolFormulaTest, UntrustedOpponentDocument)
{
    PlaceMainHero(true, nullptr, c1_);  // the opponent's main symbol has no record in its document
    auto& symbols = *EnemyAccount().Symbols;
    symbols.TryAdd("Symbol_F_1", Equipment<SC_Equipment_ServerRead>("Symbol_F_1", 1, true));
    symbols.TryAdd("Symbol_Z_9", Equipment<SC_Equipment_ServerRead>("Symbol_Z_9", 4, true));
    const double expected = 0.10000000149011612 * 0.5;
    EXPECT_EQ(table_->GetHaveValue(true), expected);
    EXPECT_EQ(table_->GetHaveDmgReflex(true), 0.10000000149011612 * static_cast<double>(2.0f * 0.01f));
    EXPECT_EQ(c1_->GetHpRatio(false, true, true), 1.0 + expected + 0.5);
    EXPECT_EQ(c1_->DmgReductionRatio(false, true), 1.0f - 10.0f * 0.01f);
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Symbol_Z_9"), std::string::npos);
    EXPECT_NE(lines[1].find("Symbol_C_1"), std::string::npos);
}

// The chance at level 1 is 0.05, so the scripted roll 0.04 evades and 0.06 does not. The rolls are
// used up in call order.
TEST_F(SymbolFormulaTest, EvasionRollUsesTheChance)
{
    PlaceMainHero(false, nullptr, f1_);
    SetSymbol("Symbol_F_1", 1, true);
    RandomSource::Script({0.04, 0.06});
    EXPECT_TRUE(f1_->IsEvasion(false, false));
    EXPECT_FALSE(f1_->IsEvasion(false, false));
}

// An empty grade list selects nothing rather than everything.
TEST_F(SymbolFormulaTest, GradeFilter)
{
    EXPECT_EQ(table_->Get_PcSymbolDatas({}).Count(), 0u);
    const auto rows = table_->Get_PcSymbolDatas({eWeaponGrade::F, eWeaponGrade::R});
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.begin()->first, ePcSymbol::Symbol_F_1);
}

// A placement that is missing or has three numbers ends the load at its row, and so does a
// repeated symbol. Rows before it stay, hence one loaded row in the first two cases and none in
// the last.
TEST_F(SymbolFormulaTest, RequiredPlacementColumn)
{
    struct Case {
        const char* what;
        std::string rows;
        std::size_t loaded;
    };
    const Case cases[] = {
        {"short placement", SymbolRow("Symbol_F_1", "F", kPlainStats) + "," + SymbolRow("Symbol_F_2", "F", kPlainStats, "1,2,3"), 1},
        {"repeated symbol", SymbolRow("Symbol_F_1", "F", kPlainStats) + "," + SymbolRow("Symbol_F_1", "F", kPlainStats), 1},
        {"no placement", R"({"PCSymbol":"Symbol_F_1"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        const Table_PcSymbol& table = LoadTable<Table_PcSymbol>(TableText("table_pcsymbol", c.rows), "Table_PcSymbol");
        EXPECT_EQ(table.dic_PcSymbolData.Count(), c.loaded);
        EXPECT_FALSE(table.loadedToEnd());
    }
}

}  // namespace
