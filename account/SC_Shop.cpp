/*
 * Decides from the server clock whether a shop row can be bought and whether advert removal is
 * running. Both answers compare stored expiry times with ServerTime and change nothing.
 */
#include "account/SC_Shop.h"

#include "account/ServerInfo.h"
#include "data/ShopTableData.h"

namespace {

/// The expiry of a timed package kind, or null for the other kinds.
const engine::DateTime* ExpiryOf(const SC_Shop& shop, eItem_Sub kind)
{
    // The pointer refers into the given shop, so it is valid only as long as that object. A new
    // timed kind needs a case here, or CanBuy treats it as having no timer.
    switch (kind) {
    case eItem_Sub::Package_Month1:
        return &shop.PackageMonthTime1;
    case eItem_Sub::Package_Month2:
        return &shop.PackageMonthTime2;
    case eItem_Sub::Package_Month3:
        return &shop.PackageMonthTime3;
    case eItem_Sub::Package_Month4:
        return &shop.PackageMonthTime4;
    case eItem_Sub::Package_30Days1:
        return &shop.Package30DaysTime1;
    case eItem_Sub::Package_30Days2:
        return &shop.Package30DaysTime2;
    case eItem_Sub::Package_Weekly1:
        return &shop.PackageWeeklyTime1;
    case eItem_Sub::Package_Weekly2:
        return &shop.PackageWeeklyTime2;
    case eItem_Sub::Package_Weekly3:
        return &shop.PackageWeeklyTime3;
    case eItem_Sub::Package_Weekly4:
        return &shop.PackageWeeklyTime4;
    case eItem_Sub::Package_Weekly5:
        return &shop.PackageWeeklyTime5;
    case eItem_Sub::Package_Weekly6:
        return &shop.PackageWeeklyTime6;
    case eItem_Sub::Package_Daily1:
        return &shop.PackageDailyTime1;
    case eItem_Sub::Package_Daily2:
        return &shop.PackageDailyTime2;
    case eItem_Sub::Package_Daily3:
        return &shop.PackageDailyTime3;
    default:
        return nullptr;
    }
}

}  // namespace

bool SC_Shop::CanBuy(const ShopTableData* _std) const
{
    if (_std == nullptr) {
        return false;
    }
    if (_std->Type_Sub == eItem_Sub::Package_Limit1) {
        // Both 0 (no purchase yet) and 2 (package already bought) refuse.
        return GetFirstInAppPackage == 1;
    }
    const engine::DateTime* expiry = ExpiryOf(*this, _std->Type_Sub);
    if (expiry == nullptr) {
        return true;
    }
    // An expiry 30 seconds ahead refuses; one equal to the server time no longer blocks.
    if ((*expiry - ServerInfo::ServerTime()).TotalSeconds() > 0.0) {
        return false;
    }
    // Rows without a diamond price skip the balance check and need no account.
    if (_std->BuyDiamond <= 0) {
        return true;
    }
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    return account != nullptr && account->Enough_Money(eItem::Diamond, _std->BuyDiamond);
}

bool SC_Shop::ADRemover() const
{
    // Package_30Days1 uses this same expiry, so that package cannot be bought again while the
    // removal runs.
    return (Package30DaysTime1 - ServerInfo::ServerTime()).TotalSeconds() > 0.0;
}
