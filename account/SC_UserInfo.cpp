/*
 * Changes the live account in place when currencies, tickets, heroes or chapter rewards are gained
 * or spent. Spending and granting look the kind up in the same order: a balance in Common, a draw
 * counter, resurrection items, then a free and bought ticket pair. Both then end in AfterMoney,
 * which backs up, redraws and marks Common for saving. The affordability test stands apart from
 * spending, so a caller must make it first. Hero and chapter-reward changes work on their own
 * lists and do not pass through AfterMoney.
 */
#include "account/SC_UserInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "account/LocalBackup.h"
#include "account/Menu_ShopBase.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"

namespace {

/// The amount as a 32-bit integer, its fraction dropped toward zero (saturating; NaN gives 0).
int WholePart(double amount)
{
    // NaN fails both range comparisons below and would reach the integer cast, whose result is
    // then undefined.
    if (std::isnan(amount)) {
        return 0;
    }
    // 2.9 becomes 2 and -2.9 becomes -2; rounding down would turn the latter into -3.
    const double truncated = std::trunc(amount);
    // The limits are tested while the value is still a double, because casting an out-of-range
    // double is undefined. Infinities end here too.
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(truncated);
}

/// count + add, held within the 32-bit range.
int AddCount(int count, std::int64_t add)
{
    // The sum is taken in 64 bits so that it cannot wrap before the clamp: 2147483647 + 5 stays
    // 2147483647. There is no floor at zero, so 2 with -5 gives -3.
    const std::int64_t sum = static_cast<std::int64_t>(count) + add;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

/// The free and bought counts of a side-mode ticket kind (free or bought), or nulls.
std::pair<int*, int*> TicketsOf(SC_Common& common, eItem type)
{
    // Both kinds of a mode give the same pair, free count first. The pointers are either both set
    // or both null, so callers test only the first.
    switch (type) {
    case eItem::TimeAttackTicket:
    case eItem::TimeAttackTicketBuy:
        return {&common.TimeAttack_Ticket, &common.TimeAttack_BuyTicket};
    case eItem::PvPTicket:
    case eItem::PvPTicketBuy:
        return {&common.PVP_Ticket, &common.PVP_BuyTicket};
    case eItem::GoldVoltAttackTicket:
    case eItem::GoldVoltAttackTicketBuy:
        return {&common.GolVolAttack_Ticket, &common.GolVolAttack_BuyTicket};
    default:
        return {nullptr, nullptr};
    }
}

bool IsBoughtTicket(eItem type)
{
    return type == eItem::TimeAttackTicketBuy || type == eItem::PvPTicketBuy || type == eItem::GoldVoltAttackTicketBuy;
}

// These kinds are counted in Common's list_Drawlots, which DrawlotsOf indexes, and not in a field
// of their own.
bool IsDrawTicket(eItem type)
{
    return type == eItem::WeaponTicket || type == eItem::SymbolTicket || type == eItem::RelicTicket ||
           type == eItem::HeroTicket;
}

}  // namespace

bool SC_UserInfo::Enough_Money(eItem _type, double _money) const
{
    if (!Common) {
        return false;
    }
    // An amount equal to the balance is enough. A null pointer only means the kind is not held as
    // a balance, so the search goes on.
    if (const double* balance = Common->Balance(_type)) {
        return _money <= *balance;
    }
    if (IsDrawTicket(_type)) {
        // The full amount is compared here although spending takes the whole part: 2.5 against 2
        // tickets is refused.
        const SC_Drawlots* counter = DrawlotsOf(_type);
        return counter != nullptr && _money <= counter->DrawlotsTicket;
    }
    // Without this test a bought kind would get the pair below and report the combined total,
    // though Sub_Money takes nothing for it.
    if (IsBoughtTicket(_type)) {
        return false;
    }
    const auto [freeCount, boughtCount] = TicketsOf(*Common, _type);
    if (freeCount != nullptr) {
        // One free and two bought tickets cover a price of 3. The sum is widened first so that two
        // large counts cannot overflow.
        return _money <= static_cast<double>(static_cast<std::int64_t>(*freeCount) + *boughtCount);
    }
    return false;
}

void SC_UserInfo::Sub_Money(eItem _type, double _money)
{
    if (!Common) {
        VoUtil::LogError("Sub_Money : the account has no Common section");
        return;
    }
    SC_Common& common = *Common;
    // The pointer leads into Common, so the subtraction is itself the update. Spending 500 of 500
    // gold subtracts 499.
    if (double* balance = common.Balance(_type)) {
        // Spending the whole gold balance leaves 1 gold.
        *balance -= (_type == eItem::Gold && _money == *balance) ? _money - 1.0 : _money;
    } else if (IsDrawTicket(_type)) {
        if (SC_Drawlots* counter = DrawlotsOf(_type)) {
            // The value is widened before it is negated, since the smallest 32-bit integer has no
            // positive counterpart.
            counter->DrawlotsTicket = AddCount(counter->DrawlotsTicket, -static_cast<std::int64_t>(WholePart(_money)));
        }
    } else if (_type == eItem::Resurrection) {
        common.Money_Resurrection -= WholePart(_money);
    } else if (!IsBoughtTicket(_type)) {
        const auto [freeCount, boughtCount] = TicketsOf(common, _type);
        if (freeCount != nullptr) {
            const int whole = WholePart(_money);
            // With 2 free and 3 bought tickets, spending 4 takes 2 from each and leaves 0 and 1. A
            // free count already below 0 gives nothing, and any shortfall lands on the bought
            // count.
            if (whole > 0) {
                // Free tickets first, as far as they go, then bought ones: a free count driven below
                // 0 would be handed back by the next daily refill.
                const int fromFree = std::min(std::max(*freeCount, 0), whole);
                *freeCount -= fromFree;
                *boughtCount = AddCount(*boughtCount, -static_cast<std::int64_t>(whole - fromFree));
            } else {
                // A negative amount raises a count here: -2 adds 2 to the free tickets, or to the
                // bought ones when the free count is 0.
                int& count = *freeCount != 0 ? *freeCount : *boughtCount;
                count = AddCount(count, -static_cast<std::int64_t>(whole));
            }
        }
    }
    AfterMoney(_type, false);
}

// Unlike spending, a grant is never split: the whole amount goes to the kind that was named.
void SC_UserInfo::Add_Money(eItem _type, double _money)
{
    if (!Common) {
        VoUtil::LogError("Add_Money : the account has no Common section");
        return;
    }
    SC_Common& common = *Common;
    if (double* balance = common.Balance(_type)) {
        *balance += _money;
    } else if (IsDrawTicket(_type)) {
        if (SC_Drawlots* counter = DrawlotsOf(_type)) {
            counter->DrawlotsTicket = AddCount(counter->DrawlotsTicket, WholePart(_money));
        }
    } else if (_type == eItem::Resurrection) {
        common.Money_Resurrection += WholePart(_money);
    } else {
        const auto [freeCount, boughtCount] = TicketsOf(common, _type);
        if (freeCount != nullptr) {
            // The reference aliases one of the two counts in Common, so the assignment below
            // changes the account itself.
            int& count = IsBoughtTicket(_type) ? *boughtCount : *freeCount;
            count = AddCount(count, WholePart(_money));
        }
    }
    AfterMoney(_type, true);
}

void SC_UserInfo::Add_PC(int _cardindex, double _amount)
{
    if (!PC) {
        return;
    }
    for (SC_PC& pc : *PC) {
        if (pc.CardIndex == _cardindex) {
            pc.Add_Amount(_amount);
            // Set whatever the amount was, so adding 0 copies still unlocks the hero.
            pc.Obtained = true;
            return;
        }
    }
}

// The presence of a matching entry is what counts as taken; the entry's own flag is not read. A
// null list means nothing was taken yet.
bool SC_UserInfo::CanGetChapterReward(int _repeat, int _chapter, int _state) const
{
    if (!ChapterRewardInfo) {
        return true;
    }
    return std::none_of(ChapterRewardInfo->begin(), ChapterRewardInfo->end(), [&](const SC_ChapterRewardInfo& info) {
        return info.Repeat == _repeat && info.Chapter == _chapter && info.Stage == _state;
    });
}

void SC_UserInfo::Set_ChapterReward(int _repeat, int _chapter, int _state)
{
    if (!ChapterRewardInfo) {
        ChapterRewardInfo = std::make_shared<ChapterRewardList>();
    }
    // Keeps one entry per reward. A repeated call adds none but still marks the section below.
    if (CanGetChapterReward(_repeat, _chapter, _state)) {
        ChapterRewardInfo->push_back(SC_ChapterRewardInfo{_repeat, _chapter, _state, true});
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a11_ChapterRewardInfo);
}

SC_Drawlots* SC_UserInfo::DrawlotsOf(eItem _type) const
{
    const int index = DrawCounterIndex(_type);
    // A negative index means the kind has no counter and is passed over silently; an index beyond
    // the list is logged as an account problem.
    if (index < 0) {
        return nullptr;
    }
    const auto position = static_cast<std::size_t>(index);
    if (!Common || position >= Common->list_Drawlots.size()) {
        VoUtil::LogError("The account has no draw counter {0}", static_cast<int>(position));
        return nullptr;
    }
    // Points into the vector, so it must be used before the list can grow or be replaced.
    return &Common->list_Drawlots[position];
}

// Dereferences Common without a test, so callers must have checked it, and must call this after
// the change so that the new balance is stored and shown.
void SC_UserInfo::AfterMoney(eItem _type, bool bAdd) const
{
    InGameUIMgrBase* hud = InGameUIMgrBase::Current();
    // The shop page is looked up for grants only; a null here turns off both shop redraws below.
    Menu_ShopBase* shop = bAdd ? Menu_ShopBase::Current() : nullptr;
    switch (_type) {
    case eItem::Gold:
        LocalBackup::WriteNumber(MyValue::GoldEncryptKey, Common->Money_Gold);
        if (hud != nullptr) {
            hud->Update_Gold();
        }
        if (shop != nullptr) {
            shop->Set_GoldText();
        }
        break;
    case eItem::Diamond:
        if (hud != nullptr) {
            hud->Update_Diamond();
        }
        if (shop != nullptr) {
            shop->Set_Dia();
        }
        break;
    case eItem::Volt:
        LocalBackup::WriteNumber(MyValue::VoltEncryptKey, Common->Money_Volt);
        if (hud != nullptr) {
            hud->Update_Volt();
        }
        break;
    default:
        break;
    }
    // Reached for every kind, including those with no backup or redraw of their own.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
}
