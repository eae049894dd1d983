/*
 * Loads the shop products into list_ShopData and finds them by ID, type or sub-type. The
 * single-row look-ups share one front-to-back scan and differ only in the test they pass to it.
 * Results are pointers into the list, so they must not be kept across a change to it.
 */
#include "data/Table_Shop.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Shop", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Shop>(std::move(json));
});

// Shared scan of the Get_ShopData overloads. Taking the rows by reference matters: the returned
// pointer refers to the table's own row and would dangle if the vector were passed by value.
template <class Match>
const ShopTableData* firstRow(const std::vector<ShopTableData>& rows, Match match)
{
    for (const ShopTableData& data : rows) {
        if (match(data)) {
            return &data;
        }
    }
    return nullptr;
}

}  // namespace

Table_Shop* Table_Shop::Instance()
{
    return Registered<Table_Shop>::get();
}

void Table_Shop::Awake()
{
    Registered<Table_Shop>::set(this);
    LoadRows("table_shop", true, [this](TableRowReader& row) {
        ShopTableData data;
        row.Read("ID", data.ID);
        row.Read("Quantity", data.Quantity);
        row.Read("Bonus", data.Bonus);
        row.Read("FirstBuyBonus", data.FirstBuyBonus);
        row.Read("BuyAD", data.BuyAD);
        row.Read("BuyDiamond", data.BuyDiamond);
        row.Read("BuyVolt", data.BuyVolt);
        row.Read("BuyGold", data.BuyGold);
        row.Read("GoogleID", data.GoogleID);
        row.Read("AppleID", data.AppleID);
        row.Read("Icon", data.Icon);
        row.Read("Type", data.Type);
        row.Read("Type_Sub", data.Type_Sub);
        row.Read("Timeattackticket", data.Timeattackticket);
        row.Read("Limit", data.Limit);
        row.Read("pvpticket", data.pvpticket);
        row.Read("GolVolticket", data.GolVolticket);
        row.Read("MoneyEffect", data.MoneyEffect);
        list_ShopData.push_back(std::move(data));
    });
}

std::vector<const ShopTableData*> Table_Shop::Get_ShopDataList(eItem _type) const
{
    // Unlike the single-row look-up by type, this gathers each match, so a type with several
    // products yields them all.
    std::vector<const ShopTableData*> rows;
    for (const ShopTableData& data : list_ShopData) {
        if (data.Type == _type) {
            rows.push_back(&data);
        }
    }
    return rows;
}

std::vector<const ShopTableData*> Table_Shop::Get_ShopDataPackageNotificationList() const
{
    // The order of the four is fixed, and a missing package keeps its place as null, so callers
    // can go by position but must test an entry before using it.
    return {Get_ShopData(eItem_Sub::Package_Limit1), Get_ShopData(eItem_Sub::Package_Month4),
            Get_ShopData(eItem_Sub::Package_Weekly6), Get_ShopData(eItem_Sub::Package_Daily3)};
}

// The argument's type picks the overload: an eItem_Sub is matched against Type_Sub, an int against
// ID and an eItem against Type. Passing an enum's number as an int would search the IDs instead.
const ShopTableData* Table_Shop::Get_ShopData(eItem_Sub _sub) const
{
    return firstRow(list_ShopData, [_sub](const ShopTableData& data) { return data.Type_Sub == _sub; });
}

const ShopTableData* Table_Shop::Get_ShopData(int _id) const
{
    return firstRow(list_ShopData, [_id](const ShopTableData& data) { return data.ID == _id; });
}

const ShopTableData* Table_Shop::Get_ShopData(eItem _item) const
{
    return firstRow(list_ShopData, [_item](const ShopTableData& data) { return data.Type == _item; });
}
