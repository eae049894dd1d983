/*
 * Loads the bonus ladder of each draw kind and picks the rung that the live account currently
 * stands on. Awake groups the rows by kind in Dic_Data; the look-ups go through RowsOf, which
 * throws for a kind that has none. The current level comes from the account's draw records, not
 * from the table.
 */
#include "data/Table_ShopDrawlots.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "account/ServerInfo.h"
#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_ShopDrawlots", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_ShopDrawlots>(std::move(json));
});

// The live account's current bonus level of a draw kind, or nothing without a draw record.
std::optional<int> bonusLevel(eShopDrawlots kind)
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (account == nullptr || !account->Common) {
        return std::nullopt;
    }
    const std::vector<SC_Drawlots>& records = account->Common->list_Drawlots;
    const std::size_t position = static_cast<std::size_t>(kind);
    // The kind's number is the position of its record, so the list may be shorter than the enum. A
    // negative number would become a huge unsigned value in the cast and be caught here too.
    if (position >= records.size()) {
        return std::nullopt;
    }
    return records[position].DrawlotsBounsIndex;
}

}  // namespace

Table_ShopDrawlots* Table_ShopDrawlots::Instance()
{
    return Registered<Table_ShopDrawlots>::get();
}

void Table_ShopDrawlots::Awake()
{
    Registered<Table_ShopDrawlots>::set(this);
    LoadRows("table_shopdrawlots", true, [this](TableRowReader& row) {
        const eShopDrawlots kind = row.ToEnum<eShopDrawlots>("Type", row.RequireText("Type"));
        // The kind's entry must exist before the end of this row, where Find's result is used
        // directly to append.
        Dic_Data.TryAdd(kind, {});
        ShopDrawlotsData data;
        row.Read("Index", data.Index);
        row.Read("Count", data.Count);
        const std::string grades = row.RequireText("Grade");
        // A view into grades, which has to outlive the loop below.
        std::string_view rest = grades;
        while (true) {
            // For "A,B" the comma is at 1: "A" is converted and two characters are dropped,
            // leaving "B". No comma is found then, so the whole rest is converted and the loop
            // ends. Nothing is trimmed here, and a trailing comma leaves an empty last piece that
            // still goes to ToEnum.
            const std::size_t comma = rest.find(',');
            data.list_grade.push_back(row.ToEnum<eWeaponGrade>("Grade", rest.substr(0, comma)));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
        Dic_Data.Find(kind)->push_back(std::move(data));
    });
}

const std::vector<ShopDrawlotsData>& Table_ShopDrawlots::RowsOf(eShopDrawlots _type) const
{
    const std::vector<ShopDrawlotsData>* rows = Dic_Data.Find(_type);
    if (rows == nullptr) {
        throw std::out_of_range("Table_ShopDrawlots: no rows of the draw kind " +
                                std::string(EnumToName(_type).value_or("?")));
    }
    return *rows;
}

const ShopDrawlotsData* Table_ShopDrawlots::Get_ShopDrawlotsData(eShopDrawlots _type) const
{
    // Fetched before the account is asked, so a kind without rows throws even when the account has
    // no record of it.
    const std::vector<ShopDrawlotsData>& rows = RowsOf(_type);
    const std::optional<int> level = bonusLevel(_type);
    if (!level) {
        return nullptr;
    }
    for (const ShopDrawlotsData& data : rows) {
        // The level is compared with the Index column, not with the row's position in the ladder.
        if (data.Index == *level) {
            return &data;
        }
    }
    return nullptr;
}

int Table_ShopDrawlots::Get_TotalListCount(eShopDrawlots _type) const
{
    return static_cast<int>(RowsOf(_type).size());
}
