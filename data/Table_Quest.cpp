/*
 * Loads the guide quests, turning away rows whose reward cannot be paid, and walks the chain they
 * form. A quest's successor is simply the row below it, so reordering the table reorders the
 * chain.
 */
#include "data/Table_Quest.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/EnumNames.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Quest", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Quest>(std::move(json));
});

}  // namespace

Table_Quest* Table_Quest::Instance()
{
    return Registered<Table_Quest>::get();
}

void Table_Quest::Awake()
{
    Registered<Table_Quest>::set(this);
    LoadRows("table_quest", true, [this](TableRowReader& row) {
        QuestTableData data;
        row.Read("ID", data.ID);
        row.Read("Count", data.Count);
        row.Read("RewardAmount", data.RewardAmount);
        row.Read("Purpose", data.Purpose);
        row.Read("RewardType", data.RewardType);
        row.Read("Name", data.Name);
        row.Read("Info", data.Info);
        // Only currencies, tickets and stones (1 to 16) and boxes and chests (21 to 67) can be paid; any
        // other kind would be announced and never granted.
        const int kind = static_cast<int>(data.RewardType);
        // Kinds 16 and 21 pass; 17 and 20 lie inside the outer bounds but fall in the gap, and 0
        // and 68 fail the bounds.
        if (kind < 1 || kind > 67 || (kind >= 17 && kind <= 20)) {
            // A number without an enum name is shown as "?", so the message can still be built.
            row.Fail("the reward kind \"" + std::string(EnumToName(data.RewardType).value_or("?")) + "\" cannot be granted");
        }
        list_QuestData.push_back(std::move(data));
    });
}

const QuestTableData* Table_Quest::Get_QuestData(int _id) const
{
    for (const QuestTableData& data : list_QuestData) {
        if (data.ID == _id) {
            return &data;
        }
    }
    return nullptr;
}

std::optional<int> Table_Quest::Get_NextQuestID(int _id) const
{
    for (std::size_t i = 0; i < list_QuestData.size(); ++i) {
        if (list_QuestData[i].ID == _id) {
            // With three rows, a match at i = 1 gives the ID of row 2, while a match at i = 2
            // gives ChainEnd because 3 < 3 is false. IDs must be unique for the chain to advance:
            // in the order 5, 7, 5, 9 the quest after 5 is 7 each time, and 9 is not reached.
            return i + 1 < list_QuestData.size() ? list_QuestData[i + 1].ID : ChainEnd;
        }
    }
    return std::nullopt;
}
