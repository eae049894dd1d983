// The money operations by item kind, hero copies and chapter rewards.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/LocalBackup.h"
#include "account/AccountDocumentWriter.h"
#include "account/SectionTwins.h"
#include "framework/VoUtil.h"

namespace {

using accounttest::AccountTest;
using Json = nlohmann::ordered_json;

// Checks the account's spend, add and enough operations for each item kind against a table, then
// covers cases the table cannot show, such as mixed tickets, missing data, hero copies and chapter
// rewards. MoneyCases holds the expected results, ResetBalances sets the balances they are worked
// out from, and CheckOperation runs one operation and compares the whole section, the pending
// saves, the local backup and the hooks. The table and ResetBalances must be changed together. A
// kind without a row is expected to leave every balance alone.
constexpr double kNever = std::numeric_limits<double>::quiet_NaN();

/// One kind's rule, from the balances set by ResetBalances, for amounts of 2.7.
struct MoneyCase {
    eItem kind;
    /// JSON pointer of the balance in the Common twin; empty for a kind without one.
    std::string member;
    /// An amount Enough_Money accepts (kNever: none) and one it refuses.
    double enough;
    // Where no amount is accepted this is 0, which shows that such a kind refuses even a zero
    // price.
    double notEnough;
    double afterSub;
    double afterAdd;
    /// The backup key written by both operations; empty for none.
    std::string backupKey;
    // Hook names in the order they must fire; an empty list means that none may fire.
    std::vector<std::string> subHooks;
    std::vector<std::string> addHooks;
};

// Ticket counts move by 2, the whole part of 2.7, so 10 becomes 8 or 12. The bought ticket kinds
// expect 4 after a spend, their starting value, because Sub_Money does not take from them when
// they are named directly; an add gives 4 + 2 = 6.
std::vector<MoneyCase> MoneyCases()
{
    // Worked out with the same operands as the operation under test, because the results are
    // compared exactly and 10.0 - 2.7 need not be the same double as the literal 7.3.
    const double sub = 10.0 - 2.7;
    const double add = 10.0 + 2.7;
    return {
        {eItem::Gold, "/Money_Gold", 10, 10.5, sub, add, "Money_Gold", {"Update_Gold"}, {"Update_Gold", "Set_GoldText"}},
        {eItem::Diamond, "/Money_Gem", 10, 10.5, sub, add, "", {"Update_Diamond"}, {"Update_Diamond", "Set_Dia"}},
        {eItem::Volt, "/Money_Volt", 10, 10.5, sub, add, "Money_Volt", {"Update_Volt"}, {"Update_Volt"}},
        {eItem::WeaponStone, "/Money_WeaponStone", 10, 10.5, sub, add, "", {}, {}},
        {eItem::SymbolStone, "/Money_SymbolStone", 10, 10.5, sub, add, "", {}, {}},
        {eItem::HeroStone, "/Money_HeroStone", 10, 10.5, sub, add, "", {}, {}},
        {eItem::EventKey, "/EventKey", 10, 10.5, sub, add, "", {}, {}},
        {eItem::EventKey2, "/EventKey2", 10, 10.5, sub, add, "", {}, {}},
        // Draw counters hold 10, 20, 30, 40 tickets (weapon, symbol, hero, relic); whole parts only.
        {eItem::WeaponTicket, "/list_Drawlots/0/DrawlotsTicket", 10, 10.5, 8, 12, "", {}, {}},
        {eItem::SymbolTicket, "/list_Drawlots/1/DrawlotsTicket", 20, 20.5, 18, 22, "", {}, {}},
        {eItem::RelicTicket, "/list_Drawlots/3/DrawlotsTicket", 40, 40.5, 38, 42, "", {}, {}},
        {eItem::HeroTicket, "/list_Drawlots/2/DrawlotsTicket", 30, 30.5, 28, 32, "", {}, {}},
        // Side modes: 10 free and 4 bought tickets each; enough counts both.
        {eItem::TimeAttackTicket, "/TimeAttack_Ticket", 14, 14.5, 8, 12, "", {}, {}},
        {eItem::TimeAttackTicketBuy, "/TimeAttack_BuyTicket", kNever, 0, 4, 6, "", {}, {}},
        {eItem::PvPTicket, "/PVP_Ticket", 14, 14.5, 8, 12, "", {}, {}},
        {eItem::PvPTicketBuy, "/PVP_BuyTicket", kNever, 0, 4, 6, "", {}, {}},
        {eItem::GoldVoltAttackTicket, "/GolVolAttack_Ticket", 14, 14.5, 8, 12, "", {}, {}},
        {eItem::GoldVoltAttackTicketBuy, "/GolVolAttack_BuyTicket", kNever, 0, 4, 6, "", {}, {}},
        {eItem::Resurrection, "/Money_Resurrection", kNever, 0, 8, 12, "", {}, {}},
    };
}

class MoneyTest : public AccountTest {
protected:
    void ResetBalances()
    {
        SC_Common& c = Common();
        c.Money_Gold = c.Money_Gem = c.Money_Volt = 10;
        c.Money_WeaponStone = c.Money_SymbolStone = c.Money_HeroStone = 10;
        c.EventKey = c.EventKey2 = 10;
        c.Money_Resurrection = 10;
        // Relies on the account having at least four draw counters. The counts differ by position,
        // so a kind that touched the wrong counter would show up.
        for (int i = 0; i < 4; ++i) {
            c.list_Drawlots[static_cast<std::size_t>(i)].DrawlotsTicket = 10 * (i + 1);
        }
        c.TimeAttack_Ticket = c.PVP_Ticket = c.GolVolAttack_Ticket = 10;
        c.TimeAttack_BuyTicket = c.PVP_BuyTicket = c.GolVolAttack_BuyTicket = 4;
        // Pending saves, stored backups and recorded hooks are cleared after the balances are set,
        // so what is found later comes from the operation alone.
        ServerSaveBase::Clear_ServerSave();
        world().prefs().deleteAll();
        hookCalls.clear();
    }

    // Goes through the account's document writer, so a comparison covers every field written for
    // the section and not only the balance of interest.
    Json CommonJson() { return AccountDocumentWriter::Write(SectionTwins::Common(Common())); }

    /// Runs one operation from fresh balances and checks every effect of it.
    template <class Op>
    void CheckOperation(const MoneyCase& c, double expected, const std::vector<std::string>& hooks, Op op)
    {
        ResetBalances();
        // The expectation is the section as it stood before the operation, with at most one member
        // replaced. Any other change then counts as a failure.
        Json want = CommonJson();
        if (!c.member.empty()) {
            Json& member = want[Json::json_pointer(c.member)];
            // Keeps the member's number type, because the comparison is made on text: an integer
            // prints as 8, a double as 8.0.
            member = member.is_number_integer() ? Json(static_cast<int>(expected)) : Json(expected);
        }
        op();
        const Json got = CommonJson();
        EXPECT_EQ(got.dump(), want.dump());
        // Holds for kinds without a row too: the section is marked for saving even when no balance
        // changes.
        EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a1_Common});
        EXPECT_EQ(hookCalls, hooks);
        for (const std::string key : {"Money_Gold", "Money_Volt"}) {
            if (key == c.backupKey) {
                EXPECT_EQ(LocalBackup::ReadDouble(key), expected) << key;
            } else {
                // The preferences were wiped beforehand, so a key found here was written by an
                // operation that has no business with it.
                EXPECT_FALSE(world().prefs().hasKey(key)) << key;
            }
        }
    }
};

TEST_F(MoneyTest, EveryItemKindFollowsItsRule)
{
    CountHooks();
    const std::vector<MoneyCase> cases = MoneyCases();
    // Walks the numeric range up to and including Max, so a kind added to the enum without a table
    // row is still held to the default rule.
    for (int value = 0; value <= static_cast<int>(eItem::Max); ++value) {
        const eItem kind = static_cast<eItem>(value);
        SCOPED_TRACE(std::string(EnumToName(kind).value_or("?")));
        // The default for a kind without a row: refuses even 0, changes no balance, writes no
        // backup and fires no hook.
        MoneyCase c{kind, "", kNever, 0, 0, 0, "", {}, {}};
        for (const MoneyCase& known : cases) {
            if (known.kind == kind) {
                c = known;
            }
        }

        ResetBalances();
        // NaN is not equal even to itself, so kNever has to be detected with isnan and not with a
        // comparison.
        if (!std::isnan(c.enough)) {
            EXPECT_TRUE(Account().Enough_Money(kind, c.enough));
        }
        EXPECT_FALSE(Account().Enough_Money(kind, c.notEnough));
        // Asking is free of side effects: it marks no save and fires no hook.
        EXPECT_TRUE(Pending().empty());
        EXPECT_TRUE(hookCalls.empty());

        CheckOperation(c, c.afterSub, c.subHooks, [&] { Account().Sub_Money(kind, 2.7); });
        CheckOperation(c, c.afterAdd, c.addHooks, [&] { Account().Add_Money(kind, 2.7); });
    }
}

TEST_F(MoneyTest, SpendingTheWholeGoldBalanceLeavesOne)
{
    struct Case {
        double spend;
        double left;
    };
    // From 100, spending 100 would give 0 but leaves 1, the same as spending 99. Spending 30 gives
    // the plain 70, so the floor only matters at the bottom.
    for (const Case c : {Case{100, 1}, Case{99, 1}, Case{30, 70}}) {
        Common().Money_Gold = 100;
        Account().Sub_Money(eItem::Gold, c.spend);
        EXPECT_EQ(Common().Money_Gold, c.left) << c.spend;
        // The backup must hold the balance after the floor was applied, not the bare difference.
        EXPECT_EQ(LocalBackup::Read("Money_Gold"), VoUtil::Format("{0}", c.left));
    }
}

TEST_F(MoneyTest, TicketAmountsUseTheirWholePartTowardZero)
{
    Account().Add_Money(eItem::Resurrection, 1.9);
    EXPECT_EQ(Common().Money_Resurrection, 1);
    Account().Add_Money(eItem::WeaponTicket, 2.7);
    EXPECT_EQ(Common().list_Drawlots[0].DrawlotsTicket, 2);
    // -1.9 is cut to -1, so 2 becomes 1. Rounding down would take 2 and leave 0.
    Account().Add_Money(eItem::WeaponTicket, -1.9);
    EXPECT_EQ(Common().list_Drawlots[0].DrawlotsTicket, 1);
    // An amount below one whole ticket is cut to 0 and takes nothing.
    Account().Sub_Money(eItem::Resurrection, 0.99);
    EXPECT_EQ(Common().Money_Resurrection, 1);
}

// Spent tickets come from the free count as far as it holds, then from the bought count, so the
// free count never goes below 0 (where the daily refill would hand spent tickets back).
TEST_F(MoneyTest, SideModeTicketsComeFromFreeThenBought)
{
    struct Case {
        eItem kind;
        int free;
        int bought;
        double spend;
        int freeAfter;
        int boughtAfter;
    };
    // In the first row, 1 free and 4 bought pay for 3: the free ticket goes first, then 2 bought,
    // leaving 0 and 2. Spending 3.9 gives the same result, as the fraction is dropped before the
    // split.
    const Case cases[] = {
        {eItem::TimeAttackTicket, 1, 4, 3, 0, 2},
        {eItem::PvPTicket, 0, 2, 1, 0, 1},
        {eItem::GoldVoltAttackTicket, 5, 0, 2, 3, 0},
        {eItem::PvPTicket, 2, 3, 2, 0, 3},
        {eItem::TimeAttackTicket, 1, 4, 3.9, 0, 2},
        // An account saved with a negative free count by an older client spends bought tickets.
        {eItem::GoldVoltAttackTicket, -2, 4, 1, -2, 3},
    };
    for (const Case& c : cases) {
        SC_Common& common = Common();
        // Bound by reference, so the same field that is set up before the spend is read after it.
        int& freeCount = c.kind == eItem::TimeAttackTicket ? common.TimeAttack_Ticket
                         : c.kind == eItem::PvPTicket      ? common.PVP_Ticket
                                                           : common.GolVolAttack_Ticket;
        int& boughtCount = c.kind == eItem::TimeAttackTicket ? common.TimeAttack_BuyTicket
                           : c.kind == eItem::PvPTicket      ? common.PVP_BuyTicket
                                                             : common.GolVolAttack_BuyTicket;
        freeCount = c.free;
        boughtCount = c.bought;
        Account().Sub_Money(c.kind, c.spend);
        EXPECT_EQ(freeCount, c.freeAfter) << c.free << " + " << c.bought << " - " << c.spend;
        EXPECT_EQ(boughtCount, c.boughtAfter) << c.free << " + " << c.bought << " - " << c.spend;
        // The total is the plain sum, so a negative free count lowers it: -2 + 3 = 1.
        EXPECT_EQ(common.Get_TicketAmount(c.kind), c.freeAfter + c.boughtAfter);
    }
}

TEST_F(MoneyTest, AnAccountWithoutCommonOrDrawCountersChangesNothing)
{
    Common().list_Drawlots.clear();
    // With no counter to look at, even a price of 0 is refused.
    EXPECT_FALSE(Account().Enough_Money(eItem::HeroTicket, 0));
    Account().Add_Money(eItem::HeroTicket, 1);
    EXPECT_TRUE(Common().list_Drawlots.empty());
    EXPECT_FALSE(errorLines().empty());

    // Drops whatever the draw counter part marked, so the last check concerns only the calls made
    // without a Common section.
    ServerSaveBase::Clear_ServerSave();
    Account().Common.reset();
    EXPECT_FALSE(Account().Enough_Money(eItem::Gold, 0));
    Account().Add_Money(eItem::Gold, 5);
    Account().Sub_Money(eItem::Gold, 5);
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

TEST_F(MoneyTest, AddPCAddsCopiesToTheFirstHeroWithThatIndex)
{
    Account().Add_PC(13, 2);  // no hero list yet
    Account().PC = std::make_shared<SC_UserInfo::PCList>(2);
    (*Account().PC)[0].CardIndex = 13;
    (*Account().PC)[1].CardIndex = 14;
    // Index 14 is the second entry, so the lookup goes by CardIndex and not by position. The
    // fraction in 2.5 is kept, unlike with tickets.
    Account().Add_PC(14, 2.5);
    // An unknown index is ignored: no hero is added and the others stay as they are.
    Account().Add_PC(99, 1);
    EXPECT_EQ((*Account().PC)[1].Amount, 2.5);
    EXPECT_TRUE((*Account().PC)[1].Obtained);
    EXPECT_EQ((*Account().PC)[0].Amount, 0);
    EXPECT_FALSE((*Account().PC)[0].Obtained);
    // Add_PC marks nothing for saving, so a caller that needs the copies stored has to see to that
    // itself.
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

TEST_F(MoneyTest, ChapterRewardsAreRecordedOnceAndMarkedEveryTime)
{
    EXPECT_TRUE(Account().CanGetChapterReward(2, 3, 15));  // null list
    Account().Set_ChapterReward(2, 3, 15);
    // Clears the mark of the first call, so the one found below must come from the repeated call,
    // which adds no second record.
    ServerSaveBase::Clear_ServerSave();
    Account().Set_ChapterReward(2, 3, 15);
    EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a11_ChapterRewardInfo});
    ASSERT_EQ(Account().ChapterRewardInfo->size(), 1u);
    const SC_ChapterRewardInfo& info = Account().ChapterRewardInfo->front();
    EXPECT_EQ(std::vector<int>({info.Repeat, info.Chapter, info.Stage}), std::vector<int>({2, 3, 15}));
    EXPECT_TRUE(info.GetReward);
    EXPECT_FALSE(Account().CanGetChapterReward(2, 3, 15));
    // One number off is a different reward, and so is the same pair swapped in the next check: all
    // three numbers have to match in their own places.
    EXPECT_TRUE(Account().CanGetChapterReward(2, 3, 14));
    EXPECT_TRUE(Account().CanGetChapterReward(3, 2, 15));
}

}  // namespace
