/*
 * Delivers bought shop rows into the live account's shop section, season pass and item balances.
 * Buy picks a branch by the row's kind; package kinds go on to BuyPackage, which records the
 * purchase in the shop section (a count, a state or an end date) and then passes PackageGrants'
 * list to GrantAll. Get_Pacakeitems reads the same lists for display, apart from the 30-day
 * packages, which it writes out itself. Changed sections are marked with Add_ServerSave along the
 * way and sent with Send_ServerSave before Buy returns true.
 */
#include "shop/ShopGrant.h"

#include "account/SC_SeasonPass.h"
#include "account/SC_Shop.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"

namespace {

// What a package grants, in order: the contents its screen lists (one set for list and grant).
std::vector<ObtainItem> PackageGrants(eItem_Sub _sub)
{
    using E = eItem;
    // Turns kind and amount pairs into ObtainItem entries with an empty middle field; the order
    // written here is the order listed and granted.
    const auto list = [](std::initializer_list<std::pair<eItem, double>> items) {
        std::vector<ObtainItem> out;
        for (const auto& [kind, amount] : items) {
            out.push_back(ObtainItem{kind, "", amount});
        }
        return out;
    };
    switch (_sub) {
    case eItem_Sub::Package_Limit1:
        return list({{E::WeaponStone, 1000}, {E::SymbolStone, 1000}, {E::HeroStone, 1000}, {E::Volt, 10000},
                     {E::Resurrection, 5}});
    case eItem_Sub::Package_Limit2:
        return list({{E::WeaponTicket, 60}, {E::SymbolTicket, 60}, {E::RelicTicket, 60}, {E::HeroTicket, 20},
                     {E::Resurrection, 5}});
    case eItem_Sub::Package_Limit3:
        return list({{E::HeroBox_2, 2}, {E::RelicBox_2, 5}});
    case eItem_Sub::Package_Limit4:
        return list({{E::WeaponBox_AS, 1}, {E::SymbolBox_AS, 1}});
    case eItem_Sub::Package_Limit5:
        return list({{E::WeaponTicket, 600}, {E::SymbolTicket, 600}, {E::SymbolStoneLarge, 10},
                     {E::WeaponStoneLarge, 10}});
    case eItem_Sub::Package_Limit6:
        return list({{E::HeroTicket, 240}, {E::RelicTicket, 600}, {E::HeroStoneLarge, 10}, {E::VoltLarge, 10}});
    case eItem_Sub::Package_Month1:
        return list({{E::HeroBox_1, 2}, {E::HeroStoneLarge, 10}, {E::PvPTicketBuy, 10}});
    case eItem_Sub::Package_Month2:
        return list({{E::Diamond, 4200}, {E::HeroStoneLarge, 5}, {E::HeroTicket, 10}, {E::Resurrection, 10}});
    case eItem_Sub::Package_Month3:
        return list({{E::Diamond, 1200}, {E::WeaponStoneLarge, 2}, {E::SymbolStoneLarge, 2}, {E::Resurrection, 5}});
    case eItem_Sub::Package_Month4:
        return list({{E::Diamond, 550}, {E::WeaponStoneMidium, 3}});
    case eItem_Sub::Package_30Days1:
        return list({{E::Diamond, 1200}});
    case eItem_Sub::Package_Weekly1:
        return list({{E::HeroBox_2, 4}, {E::HeroStoneMidium, 20}, {E::PvPTicketBuy, 5}});
    case eItem_Sub::Package_Weekly2:
        return list({{E::Diamond, 2500}, {E::HeroStoneMidium, 10}, {E::Resurrection, 5}});
    case eItem_Sub::Package_Weekly3:
        return list({{E::Diamond, 2500}, {E::WeaponStoneMidium, 5}, {E::SymbolStoneMidium, 5}, {E::Resurrection, 5}});
    case eItem_Sub::Package_Weekly4:
        return list({{E::WeaponBox_AS, 1}, {E::WeaponBox_A, 1}, {E::WeaponBox_B, 1}, {E::WeaponBox_C, 1}});
    case eItem_Sub::Package_Weekly5:
        return list({{E::SymbolBox_AS, 1}, {E::SymbolBox_A, 1}, {E::SymbolBox_B, 1}, {E::SymbolBox_C, 1}});
    case eItem_Sub::Package_Weekly6:
        return list({{E::Diamond, 250}, {E::WeaponStoneSmall, 5}});
    case eItem_Sub::Package_Daily1:
        return list({{E::Diamond, 330}, {E::WeaponStoneLarge, 1}, {E::SymbolStoneLarge, 1}, {E::Resurrection, 1}});
    case eItem_Sub::Package_Daily2:
        return list({{E::HeroStoneMidium, 3}, {E::VoltMidium, 3}});
    case eItem_Sub::Package_Daily3:
        return list({{E::Diamond, 100}, {E::WeaponStoneSmall, 3}, {E::SymbolStoneSmall, 3}, {E::HeroStoneSmall, 3}});
    // Package_30Days2 also lands here, so GrantAll adds nothing for it; BuyPackage delivers that
    // one through its mail call.
    default:
        return {};
    }
}

// Tells the five kinds that BuyPackage has a branch for. A new package kind has to be added here
// as well as there, or Buy passes it by and Get_Pacakeitems returns an empty list.
bool IsPackageKind(eItem _type)
{
    return _type == eItem::Package_Limit || _type == eItem::Package_Month || _type == eItem::Package_30Days ||
           _type == eItem::Package_Weekly || _type == eItem::Package_Daily;
}

// Maps a monthly, weekly or daily sub-kind to the shop field holding its end date. The pointer
// aims into _shop, so writing through it changes the account directly. Limited and 30-day
// sub-kinds give null: the first keep a count or state instead, and the second are set by name in
// BuyPackage.
engine::DateTime* PackageTime(SC_Shop& _shop, eItem_Sub _sub)
{
    switch (_sub) {
    case eItem_Sub::Package_Month1: return &_shop.PackageMonthTime1;
    case eItem_Sub::Package_Month2: return &_shop.PackageMonthTime2;
    case eItem_Sub::Package_Month3: return &_shop.PackageMonthTime3;
    case eItem_Sub::Package_Month4: return &_shop.PackageMonthTime4;
    case eItem_Sub::Package_Weekly1: return &_shop.PackageWeeklyTime1;
    case eItem_Sub::Package_Weekly2: return &_shop.PackageWeeklyTime2;
    case eItem_Sub::Package_Weekly3: return &_shop.PackageWeeklyTime3;
    case eItem_Sub::Package_Weekly4: return &_shop.PackageWeeklyTime4;
    case eItem_Sub::Package_Weekly5: return &_shop.PackageWeeklyTime5;
    case eItem_Sub::Package_Weekly6: return &_shop.PackageWeeklyTime6;
    case eItem_Sub::Package_Daily1: return &_shop.PackageDailyTime1;
    case eItem_Sub::Package_Daily2: return &_shop.PackageDailyTime2;
    case eItem_Sub::Package_Daily3: return &_shop.PackageDailyTime3;
    default: return nullptr;
    }
}

// Finds the first-purchase flag of a diamond row by its table ID: 6 to 10 map to DiamondFirstBuy1
// to DiamondFirstBuy5. Any other ID gives null, which Buy takes as a row without that bonus. If
// the rows are renumbered in the table, these cases have to follow.
bool* DiamondFirstBuy(SC_Shop& _shop, int _id)
{
    switch (_id) {
    case 6: return &_shop.DiamondFirstBuy1;
    case 7: return &_shop.DiamondFirstBuy2;
    case 8: return &_shop.DiamondFirstBuy3;
    case 9: return &_shop.DiamondFirstBuy4;
    case 10: return &_shop.DiamondFirstBuy5;
    default: return nullptr;
    }
}

// Package_Limit1 is absent because its purchase is recorded in GetFirstInAppPackage and not as a
// count.
int* PackageLimitCount(SC_Shop& _shop, eItem_Sub _sub)
{
    switch (_sub) {
    case eItem_Sub::Package_Limit2: return &_shop.PackageLimit2;
    case eItem_Sub::Package_Limit3: return &_shop.PackageLimit3;
    case eItem_Sub::Package_Limit4: return &_shop.PackageLimit4;
    case eItem_Sub::Package_Limit5: return &_shop.PackageLimit5;
    case eItem_Sub::Package_Limit6: return &_shop.PackageLimit6;
    default: return nullptr;
    }
}

// Adds the entries one by one in list order. The entry's middle field is not passed on;
// PackageGrants leaves it empty anyway.
void GrantAll(const std::vector<ObtainItem>& _items)
{
    for (const ObtainItem& item : _items) {
        VoUtil::Add_eItem(item.ItemType, "", item.Amount);
    }
}

// Records the purchase first and delivers the contents after it. End dates are overwritten, not
// extended, so a package bought again starts a new period from now.
void BuyPackage(SC_Shop& _shop, const ShopTableData& _sdata)
{
    const engine::DateTime now = ServerInfo::ServerTime();
    const eItem_Sub sub = _sdata.Type_Sub;
    switch (_sdata.Type) {
    case eItem::Package_Limit:
        if (sub == eItem_Sub::Package_Limit1) {
            // GetFirstInAppPackage goes 0, 1, 2: Buy raises it to 1 after the first cash purchase,
            // and buying Package_Limit1 sets 2. This runs before Buy tests for 0, so a cash
            // purchase of Package_Limit1 itself stays at 2.
            _shop.GetFirstInAppPackage = 2;
        } else if (int* count = PackageLimitCount(_shop, sub)) {
            *count += 1;
        }
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        break;
    case eItem::Package_Month:
        // The comparison relies on the declared order of the enumerators. PackageTime also knows
        // weekly and daily sub-kinds, so without the bound a monthly row carrying one of those
        // would write a monthly end date into its field.
        if (engine::DateTime* until = PackageTime(_shop, sub); until && sub <= eItem_Sub::Package_Month4) {
            *until = ShopGrant::MonthlyEnd(now);
        }
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        break;
    case eItem::Package_30Days:
        if (sub == eItem_Sub::Package_30Days1) {
            _shop.Package30DaysTime1 = ShopGrant::ThirtyDaysEnd(now);
        } else if (sub == eItem_Sub::Package_30Days2) {
            _shop.Package30DaysTime2 = ShopGrant::ThirtyDaysEnd(now);
            _shop.Package30Days2Step = 29;
            if (ServerInfo* info = ServerInfo::Instance()) {
                info->Add_DiamondSubcribeMail(1);
            }
            ServerSaveBase::Add_ServerSave(eServerSave::a7_Mail);
        }
        break;
    case eItem::Package_Weekly:
        if (engine::DateTime* until = PackageTime(_shop, sub);
            until && sub >= eItem_Sub::Package_Weekly1 && sub <= eItem_Sub::Package_Weekly6) {
            *until = ShopGrant::WeeklyEnd(now);
        }
        break;
    case eItem::Package_Daily:
        if (engine::DateTime* until = PackageTime(_shop, sub); until && sub >= eItem_Sub::Package_Daily1) {
            *until = VoUtil::Get_NextDay();
        }
        break;
    default:
        break;
    }
    // A sub-kind of another kind's range names no package of this kind and grants nothing.
    const bool matching = (_sdata.Type == eItem::Package_Limit && sub >= eItem_Sub::Package_Limit1 &&
                           sub <= eItem_Sub::Package_Limit6) ||
                          (_sdata.Type == eItem::Package_Month && sub >= eItem_Sub::Package_Month1 &&
                           sub <= eItem_Sub::Package_Month4) ||
                          (_sdata.Type == eItem::Package_30Days && sub >= eItem_Sub::Package_30Days1 &&
                           sub <= eItem_Sub::Package_30Days2) ||
                          (_sdata.Type == eItem::Package_Weekly && sub >= eItem_Sub::Package_Weekly1 &&
                           sub <= eItem_Sub::Package_Weekly6) ||
                          (_sdata.Type == eItem::Package_Daily && sub >= eItem_Sub::Package_Daily1 &&
                           sub <= eItem_Sub::Package_Daily3);
    // A Package_Weekly row with sub-kind Package_Month2, for example, fails the date check above
    // and this test too, so no date is written and no item is added.
    if (matching) {
        GrantAll(PackageGrants(sub));
    }
    // The dates, counts and states written above live in the shop section, so it is marked
    // whatever the package kind.
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
}

}  // namespace

// Applies the branch for the row's kind, then handles the first cash purchase and sends the
// sections. The shop section is required even for rows that do not need it themselves, such as
// gold. Earlier deliveries are not looked up: a second call with the same row delivers it a second
// time.
bool ShopGrant::Buy(const ShopTableData& _sdata)
{
    ServerInfo* info = ServerInfo::Instance();
    SC_UserInfo* account = info != nullptr ? info->m_UserInfo.get() : nullptr;
    if (account == nullptr || !account->Shop) {
        return false;
    }
    SC_Shop& shop = *account->Shop;
    switch (_sdata.Type) {
    case eItem::Gold:
        VoUtil::Add_eItem(eItem::Gold, "", _sdata.Quantity);
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        ServerSaveBase::Send_ServerSave();
        break;
    case eItem::Diamond: {
        double amount = static_cast<double>(_sdata.Quantity) + _sdata.Bonus;
        // Setting the flag here makes the extra bonus count once. With Quantity 500, Bonus 50 and
        // FirstBuyBonus 500, the first purchase adds 1050 diamonds and later ones 550.
        if (bool* first = DiamondFirstBuy(shop, _sdata.ID); first && !*first) {
            *first = true;
            amount += _sdata.FirstBuyBonus;
        }
        // Row 5 gives its diamonds without raising AccumulationDiamond. For the other rows the
        // running total includes both bonuses, so this has to come after the first-purchase step.
        if (_sdata.ID != 5) {
            shop.AccumulationDiamond += amount;
        }
        VoUtil::Add_eItem(eItem::Diamond, "", amount);
        VoUtil::Add_eItem(eItem::TimeAttackTicketBuy, "", _sdata.Timeattackticket);
        VoUtil::Add_eItem(eItem::PvPTicketBuy, "", _sdata.pvpticket);
        VoUtil::Add_eItem(eItem::GoldVoltAttackTicketBuy, "", _sdata.GolVolticket);
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
        break;
    }
    case eItem::GoldPass:
    case eItem::StarPass:
    case eItem::SeasonPassPackage:
        if (account->SeasonPass) {
            // Two exclusions cover three products: GoldPass sets BuyGold, StarPass sets BuyStar,
            // and SeasonPassPackage passes both tests and sets the two.
            if (_sdata.Type != eItem::StarPass) {
                account->SeasonPass->BuyGold = true;
            }
            if (_sdata.Type != eItem::GoldPass) {
                account->SeasonPass->BuyStar = true;
            }
        }
        ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
        break;
    case eItem::UnlimitedBuffs:
        // The time is added to what is left and does not replace it: a buff with 3,600,000 ms
        // remaining ends up with 2,595,600,000.
        for (double* buff : {&shop.BuffTime1, &shop.BuffTime2, &shop.BuffTime3, &shop.BuffTime4}) {
            *buff += UnlimitedBuffMilliseconds;
        }
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
        break;
    default:
        if (IsPackageKind(_sdata.Type)) {
            BuyPackage(shop, _sdata);
        }
        break;
    }
    // Any cash row counts here, whatever its kind. A state of 1 or 2 is left as it is, so later
    // purchases cannot make the first-purchase package claimable again once it has been taken.
    if (_sdata.IsCash() && shop.GetFirstInAppPackage == 0) {
        shop.GetFirstInAppPackage = 1;
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    }
    ServerSaveBase::Send_ServerSave();
    return true;
}

// The amount is added as it comes, without a shop row or a range check, so the caller has to pass
// a finished figure.
void ShopGrant::GoldBuy(double _amount)
{
    VoUtil::Add_eItem(eItem::Gold, "", _amount);
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    ServerSaveBase::Send_ServerSave();
}

std::vector<ObtainItem> ShopGrant::Get_Pacakeitems(const ShopTableData& _sdata)
{
    if (!IsPackageKind(_sdata.Type)) {
        return {};
    }
    // The 30-day packages are written out here because part of what they list, ADRemover30Days or
    // DiamondSubcribe, is recorded by BuyPackage as an end date and not added by GrantAll. The
    // 1200 diamonds repeat the Package_30Days1 entry in PackageGrants and have to change together
    // with it.
    switch (_sdata.Type_Sub) {
    case eItem_Sub::Package_30Days1:
        return {ObtainItem{eItem::ADRemover30Days, "", 1}, ObtainItem{eItem::Diamond, "", 1200}};
    case eItem_Sub::Package_30Days2:
        return {ObtainItem{eItem::DiamondSubcribe, "", 1}, ObtainItem{eItem::Diamond, "", 200},
                ObtainItem{eItem::Resurrection, "", 1}};
    default:
        return PackageGrants(_sdata.Type_Sub);
    }
}

engine::DateTime ShopGrant::MonthlyEnd(const engine::DateTime& now)
{
    // Going back to day 1 before adding the month avoids the day being cut to fit a shorter month:
    // 31 January becomes 1 January, then 1 February. In December the added month carries into
    // January of the next year.
    return engine::DateTime(now.Year(), now.Month(), 1).AddMonths(1);
}

engine::DateTime ShopGrant::ThirtyDaysEnd(const engine::DateTime& now)
{
    // The time of day is kept, unlike in the monthly and weekly ends: 10 March 14:20 gives 9 April
    // 14:20.
    return now.AddDays(30);
}

engine::DateTime ShopGrant::WeeklyEnd(const engine::DateTime& now)
{
    // DayOfWeek: 0 Sunday .. 6 Saturday; a Sunday counts a whole week.
    const int ahead = 7 - now.DayOfWeek();
    // Wednesday (3) is 4 days ahead, Saturday (6) is 1 and Sunday (0) is 7. Date() then drops the
    // time of day, so a purchase on Wednesday at 15:30 ends on Sunday at 00:00.
    return now.AddDays(ahead).Date();
}
