// Hero look-ups and the tier sprite names.

#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "data/Table_Player.h"

namespace {

using datatest::TableText;

// Checks hero rows as they come out of the table, the look-ups by id, model name and tier, and the
// sprite names derived from Job. This function builds complete rows that differ only in id, job
// and model; the fixture adds a repeated id and a row with most columns left out. The sprite name
// test needs no table and sets Job on a bare PlayerData.
std::string HeroRow(int id, int job, const std::string& model)
{
    return R"({"Player":)" + std::to_string(id) + R"(,"Main":false,"Job":)" + std::to_string(job) +
           R"(,"Prefap":")" + model + R"(","Name":"x","AttackRatio":1.5,"HpRatio":2,"Scale":3.1,)"
           R"("Skill1":"Aggro","Skill2":"Black Flower","Skill3":"NoSkill","TranscendAmount":5,"PCWeapon":"LSword_Iron","Drawlots":10})";
}

class Table_PlayerTest : public datatest::DataTest {
protected:
    // Id 2 occurs twice and id 3 not at all. Unlike a table keyed by dictionary, this list accepts
    // the repeat and goes on loading.
    Table_PlayerTest()
    {
        table_ = &LoadTable<Table_Player>(
            TableText("table_player", HeroRow(1, 1, "Archer") + "," + HeroRow(2, 2, "Ekard") + "," +
                                          HeroRow(2, 3, "Second") + "," + HeroRow(4, 4, "Zamiel") + "," +
                                          R"({"Player":5,"Main":"True","Job":0,"Prefap":"NoTier"})"),
            "Table_Player");
    }

    Table_Player* table_ = nullptr;
};

// The space in "Black Flower" is dropped before the name is matched. Row 5 has only four columns,
// so its name and weapon keep their defaults.
TEST_F(Table_PlayerTest, RowFields)
{
    EXPECT_EQ(Table_Player::Instance(), table_);
    const PlayerData* hero = table_->Get_PlayerData(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->AttackRatio, 1.5f);
    EXPECT_EQ(hero->HpRatio, 2.0f);
    EXPECT_EQ(hero->Scale, 3.1f);
    EXPECT_EQ(hero->eSkill1, eSkill::Aggro);
    EXPECT_EQ(hero->eSkill2, eSkill::BlackFlower);
    EXPECT_EQ(static_cast<int>(hero->eSkill3), 0);  // an undefined skill is no skill
    EXPECT_EQ(hero->ePcWeapon, ePcWeapon::LSword_Iron);
    const PlayerData* partial = table_->Get_PlayerData(5);
    ASSERT_NE(partial, nullptr);
    EXPECT_TRUE(partial->Main);
    EXPECT_EQ(partial->Name, "");
    EXPECT_EQ(partial->ePcWeapon, ePcWeapon::None);
}

// Model names are compared exactly: neither a different letter case nor a trailing blank is
// forgiven.
TEST_F(Table_PlayerTest, LookUps)
{
    EXPECT_EQ(table_->Get_PlayerData(2)->Prefap, "Ekard");  // the earlier of two rows with id 2
    EXPECT_EQ(table_->Get_PlayerData(3), nullptr);
    EXPECT_EQ(table_->Get_PlayerData("Zamiel")->Player, 4);
    EXPECT_EQ(table_->Get_PlayerData("zamiel"), nullptr);
    EXPECT_EQ(table_->Get_PlayerData(std::string("Ekard ")), nullptr);
}

TEST_F(Table_PlayerTest, TierList)
{
    EXPECT_TRUE(table_->Get_list_PlayerData(std::vector<eWeaponGrade>{}).empty());
    // The grades are given as D, F but the rows come back in table order, Archer (Job 1) before
    // Ekard (Job 2). "Second" has Job 3 and is left out.
    const std::vector<const PlayerData*> rows = table_->Get_list_PlayerData({eWeaponGrade::D, eWeaponGrade::F});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Prefap, "Archer");
    EXPECT_EQ(rows[1]->Prefap, "Ekard");
    EXPECT_TRUE(table_->Get_list_PlayerData({eWeaponGrade::None}).empty());  // Job 0 is never listed
}

// Title and frame pad the job to two digits. The background puts a 0 in front of the number
// instead, so 3 gives 03 but 12 gives 012.
TEST(PlayerDataTest, TierSpriteNames)
{
    struct Case {
        int job;
        const char* title;
        const char* frame;
        const char* background;
    };
    const Case cases[] = {
        {3, "ch_hero_c03", "ch_frame01_03", "ch_frame01_03_01"},
        {7, "ch_hero_c07", "ch_frame01_07", "ch_frame01_07_01"},
        {12, "ch_hero_c12", "ch_frame01_12", "ch_frame01_012_01"},
    };
    for (const Case& c : cases) {
        PlayerData data;
        data.Job = c.job;
        EXPECT_EQ(data.Get_JobTitle(), c.title);
        EXPECT_EQ(data.Get_JobFrame(), c.frame);
        EXPECT_EQ(data.Get_JobBG(), c.background);
    }
}

}  // namespace
