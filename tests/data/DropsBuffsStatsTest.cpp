// Drop-box and diamond-box rolls with scripted draws, shop buff factors and equipment stats.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataTestSupport.h"
#include "data/VoUtil_Data.h"
#include "data/eItem.h"
#include "framework/RandomSource.h"
#include "framework/VoUtil.h"

namespace {

/// The script position that makes an integer draw over [low, high) give `value`.
double At(int value, int low = 0, int high = 1001)
{
    // The half step aims at the middle of the value's slot, so rounding cannot tip the draw into a
    // neighbour: At(400) is 400.5 / 1001, which scales back to 400.5 and truncates to 400. The
    // bounds must match those of the draw being scripted, or the position lands on another value.
    return (value - low + 0.5) / (high - low);
}

class DropsBuffsStatsTest : public datatest::DataTest {};

// The rows probe the band edges. The first draw picks the event key (up to 400), a weapon box (401
// to 450), a symbol box (451 to 500), a ticket (501 to 600) or a three-draw item (601 up). For
// boxes and tickets the second draw picks the variant. From 601 up the second draw picks the size
// and the third the kind, so 700, 900, 301 ends in SymbolStoneMidium.
TEST_F(DropsBuffsStatsTest, DropBands)
{
    struct Case {
        bool eventKey;
        std::vector<double> rolls;
        eItem expected;
    };
    const std::vector<Case> cases = {
        {true, {At(0)}, eItem::EventKey},
        {true, {At(400)}, eItem::EventKey},
        {true, {At(401), At(500)}, eItem::WeaponBox_CBA},
        {true, {At(450), At(501)}, eItem::WeaponBox_B},
        {true, {At(450), At(870)}, eItem::WeaponBox_A},
        {true, {At(450), At(871)}, eItem::WeaponBox_BAS},
        {true, {At(450), At(1000)}, eItem::WeaponBox_AS},
        {true, {At(451), At(750)}, eItem::SymbolBox_B},
        {true, {At(500), At(970)}, eItem::SymbolBox_BAS},
        {true, {At(501), At(250)}, eItem::WeaponTicket},
        {true, {At(600), At(251)}, eItem::SymbolTicket},
        {true, {At(600), At(750)}, eItem::RelicTicket},
        {true, {At(600), At(751)}, eItem::HeroTicket},
        {true, {At(601), At(600), At(300)}, eItem::WeaponStoneSmall},
        {true, {At(1000), At(601), At(950)}, eItem::GoldChestMidium},
        {true, {At(700), At(901), At(951)}, eItem::VoltLarge},
        {true, {At(700), At(900), At(301)}, eItem::SymbolStoneMidium},
        {true, {At(700), At(0), At(900)}, eItem::HeroStoneSmall},
        // Without the event key the first draw is over [401, 1001).
        {false, {At(401, 401), At(0)}, eItem::WeaponBox_CBA},
        {false, {0.0, At(0)}, eItem::WeaponBox_CBA},
        {false, {At(450, 401), At(1000)}, eItem::WeaponBox_AS},
        {false, {At(601, 401), At(0), At(0)}, eItem::WeaponStoneSmall},
        {false, {1.0, At(1000), At(1000)}, eItem::VoltLarge},
    };
    for (const Case& c : cases) {
        RandomSource::Script(c.rolls);
        const std::int64_t before = RandomSource::DrawCount();
        EXPECT_EQ(VoUtil::GetDropItem(c.eventKey), c.expected) << c.rolls.front();
        // A drop must use exactly the draws its row scripts: one for the event key, two for a box
        // or ticket, three for the rest. An extra or skipped draw fails here even when the item is
        // right.
        EXPECT_EQ(RandomSource::DrawCount() - before, static_cast<std::int64_t>(c.rolls.size())) << c.rolls.front();
    }
}

TEST_F(DropsBuffsStatsTest, NoEventKeyWithoutItsFlag)
{
    // The fixed seed makes the 3000 drops repeatable, so a failure comes back on the next run.
    RandomSource::Seed(7);
    for (int i = 0; i < 3000; ++i) {
        const eItem drop = VoUtil::GetDropItem(false);
        ASSERT_NE(drop, eItem::EventKey);
        // Only the kinds of the bands ever drop.
        ASSERT_NE(drop, eItem::WeaponBox_S);
        ASSERT_NE(drop, eItem::WeaponBox_C);
        // This range test leans on the order of the eItem enumerators: a kind inserted between
        // these two is ruled out as well.
        ASSERT_FALSE(drop >= eItem::RelicBox_4 && drop <= eItem::HeroBox_1) << static_cast<int>(drop);
    }
}

TEST_F(DropsBuffsStatsTest, DiamondBands)
{
    struct Case {
        int roll;
        int low;
        int high;
    };
    // The rolls are the first and last of their bands. `high` is exclusive, as in the draw itself,
    // so {900, 40, 81} stands for 40 to 80 diamonds.
    const std::vector<Case> cases = {
        {0, 20, 41}, {899, 20, 41}, {900, 40, 81}, {989, 40, 81}, {990, 100, 201}, {997, 100, 201}, {998, 500, 701},
        {1000, 500, 701},
    };
    for (const Case& c : cases) {
        for (const double position : {0.0, 1.0}) {
            // The first position picks the band and the second the amount in it. Position 0.0
            // gives `low` and 1.0 the last value below `high`, so roll 998 pays 500, then 700.
            RandomSource::Script({At(c.roll), position});
            const double count = VoUtil::GetDiaCount();
            EXPECT_EQ(count, position == 0.0 ? c.low : c.high - 1) << c.roll;
        }
    }
}

TEST_F(DropsBuffsStatsTest, BuffFactors)
{
    SC_UserInfo& own = LiveAccount();
    own.Shop = std::make_shared<SC_Shop>();
    SC_UserInfo_ServerRead& enemy = EnemyAccount();
    enemy.Shop = std::make_shared<SC_Shop_ServerRead>();

    // Nothing running: buff 1 is added (0), the others multiply (1).
    for (const bool side : {false, true}) {
        EXPECT_EQ(VoUtil::Doyouhaveabuff(1, side), 0.0f);
        EXPECT_EQ(VoUtil::Doyouhaveabuff(2, side), 1.0f);
        EXPECT_EQ(VoUtil::Doyouhaveabuff(3, side), 1.0f);
        EXPECT_EQ(VoUtil::Doyouhaveabuff(4, side), 1.0f);
    }
    // The remaining time only switches a buff on: 1.0 and 5000.0 both count as running, and
    // neither scales the factor.
    own.Shop->BuffTime1 = 1.0;
    own.Shop->BuffTime2 = 5000.0;
    own.Shop->BuffTime3 = 1.0;
    own.Shop->BuffTime4 = 1.0;
    EXPECT_EQ(VoUtil::Doyouhaveabuff(1, false), 4.0f);
    EXPECT_EQ(VoUtil::Doyouhaveabuff(2, false), 2.0f);
    EXPECT_EQ(VoUtil::Doyouhaveabuff(3, false), 1.5f);
    EXPECT_EQ(VoUtil::Doyouhaveabuff(4, false), 2.0f);
    EXPECT_EQ(VoUtil::Doyouhaveabuff(1, true), 0.0f) << "the other side's timers";
    enemy.Shop->BuffTime3 = 10.0;
    enemy.Shop->BuffTime2 = -1.0;
    EXPECT_EQ(VoUtil::Doyouhaveabuff(3, true), 1.5f);
    EXPECT_EQ(VoUtil::Doyouhaveabuff(2, true), 1.0f) << "a timer at or below 0 is not running";

    // Numbers outside 1 to 4 give the neutral factor 1, so multiplying by it changes nothing.
    for (const int other : {0, 5, -1, 100}) {
        EXPECT_EQ(VoUtil::Doyouhaveabuff(other, false), 1.0f) << other;
    }
    own.Shop.reset();
    // `enemy` refers into the document released here, so it must not be used after this line.
    ServerInfo::Instance()->m_EnemyUserInfo.reset();
    EXPECT_EQ(VoUtil::Doyouhaveabuff(1, false), 0.0f) << "no shop section";
    EXPECT_EQ(VoUtil::Doyouhaveabuff(2, true), 1.0f) << "no opponent";
}

TEST_F(DropsBuffsStatsTest, EquipmentStats)
{
    // With false the stat grows by addition, base + step * (level - 1): 10 + 2 * 4 = 18 at level
    // 5. With true it grows by multiplication, base * step^(level - 1): 10 * 2^4 = 160. Level 1 is
    // the bare base in both.
    EXPECT_EQ(VoUtil::Get_EquipmentStat(false, 10, 2, 1), 10.0f);
    EXPECT_EQ(VoUtil::Get_EquipmentStat(false, 10, 2, 5), 18.0f);
    EXPECT_EQ(VoUtil::Get_EquipmentStat(true, 10, 2, 5), 160.0f);
    EXPECT_EQ(VoUtil::Get_EquipmentStat(true, 10, 2, 1), 10.0f);
    EXPECT_EQ(VoUtil::Get_EquipmentStat(false, 1.5f, 0.25f, 3), 2.0f);
    // Level 0 does not exist; it reads as the base instead of a step of 2^64 - 1.
    EXPECT_EQ(VoUtil::Get_EquipmentStat(false, 10, 2, 0), 10.0f);
    EXPECT_EQ(VoUtil::Get_EquipmentStat(true, 10, 2, 0), 10.0f);

    EXPECT_EQ(VoUtil::Get_EquipmentStatString(false, 10, 2, 5, 1, false), "18.00");
    // The fifth argument scales the stat before it is printed and the last one adds the percent
    // sign: 18 * 0.5 gives 9.00%.
    EXPECT_EQ(VoUtil::Get_EquipmentStatString(false, 10, 2, 5, 0.5f, true), "9.00%");
    // Here 3 * 10^5 = 300000, and the text must match what GetStringNum makes of that number.
    EXPECT_EQ(VoUtil::Get_EquipmentStatString(true, 3, 10, 6, 1, false), VoUtil::GetStringNum(300000.0, false));
    EXPECT_EQ(VoUtil::Get_EquipmentStatString(false, 10, 2, 99999, 1, true), "만렙");
    // Level 99999 gives the fixed text whatever the other arguments are, even where the power
    // would overflow a float. 99998 still prints a number.
    EXPECT_EQ(VoUtil::Get_EquipmentStatString(true, 1e30f, 1e30f, 99999, 7, false), "만렙");
    EXPECT_NE(VoUtil::Get_EquipmentStatString(false, 10, 2, 99998, 1, false), "만렙");
}

}  // namespace
