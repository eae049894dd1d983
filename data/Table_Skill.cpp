/*
 * Loads the skill rows and finds them by id through a small index built on demand. Both
 * Get_SkillData overloads go through rowOf, which lays out the index when the row storage has
 * changed, tries it, and falls back to a scan. Callers receive pointers to the table's own rows,
 * so a change made through one is seen by later look-ups.
 */
#include "data/Table_Skill.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Skill", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Skill>(std::move(json));
});

// Ids past this are looked up by a scan.
constexpr int MaxIndexedId = 1024;

}  // namespace

Table_Skill* Table_Skill::Instance()
{
    return Registered<Table_Skill>::get();
}

void Table_Skill::Awake()
{
    Registered<Table_Skill>::set(this);
    LoadRows("table_skill", true, [this](TableRowReader& row) {
        SkillData data;
        const std::string id = row.RequireText("SkillID");
        // The id text also serves as the name, and with "_Desc" added as the description key:
        // "Abc" gives "Abc_Desc".
        data.SkillName = id;
        data.SkillDesc = id + "_Desc";
        data.SkillID = row.ToEnum<eSkill>("SkillID", id);
        row.Read("Value1", data.Value1);
        row.Read("Value2", data.Value2);
        row.Read("Value3", data.Value3);
        row.Read("Value4", data.Value4);
        row.Read("CastingLen", data.CastingLen);
        row.Read("MaxLv", data.MaxLv);
        row.Read("Passive", data.Passive);
        row.Read("IncludeMain", data.IncludeMain);
        row.Read("BaseStone", data.BaseStone);
        row.Read("Talk", data.Talk);
        data.fAccumTime2 = 0.0f;
        // The run-time maxima start from the row's values, so Value1 and Value2 must have been
        // read by now.
        data.fMaxTime1 = data.Value1;
        data.fMaxTime2 = data.Value2;
        data.iAccumCount = 0;
        list_skilldata.push_back(std::move(data));
    });
}

std::ptrdiff_t Table_Skill::rowOf(eSkill _skill) const
{
    // Only the storage address and the row count are compared. An id edited in place does not
    // trigger a rebuild, which is why a hit is checked again below.
    if (indexedRows_ != list_skilldata.data() || indexedCount_ != list_skilldata.size()) {
        indexedRows_ = list_skilldata.data();
        indexedCount_ = list_skilldata.size();
        firstRowOf_.clear();
        // Positions are stored in 16 bits: at most 32767 rows are indexed, the last at 32766. A
        // larger table leaves the index empty and each look-up scans.
        if (indexedCount_ <= static_cast<std::size_t>(INT16_MAX)) {
            for (std::size_t i = 0; i < indexedCount_; ++i) {
                const int id = static_cast<int>(list_skilldata[i].SkillID);
                if (id < 0 || id >= MaxIndexedId) {
                    continue;
                }
                const auto slot = static_cast<std::size_t>(id);
                if (slot >= firstRowOf_.size()) {
                    // Grows only as far as the id needs: if 101 comes first, there are 102 slots,
                    // and 0 to 100 hold -1 for "no row".
                    firstRowOf_.resize(slot + 1, -1);
                }
                // The first row keeps the slot, so a repeated id gives the same row as a
                // front-to-back scan.
                if (firstRowOf_[slot] < 0) {
                    firstRowOf_[slot] = static_cast<std::int16_t>(i);
                }
            }
        }
    }
    const int id = static_cast<int>(_skill);
    if (id >= 0 && static_cast<std::size_t>(id) < firstRowOf_.size()) {
        const std::int16_t row = firstRowOf_[static_cast<std::size_t>(id)];
        // The slot may be empty or its row may carry another id by now; either way the scan below
        // decides.
        if (row >= 0 && list_skilldata[static_cast<std::size_t>(row)].SkillID == _skill) {
            return row;
        }
    }
    // Not indexed (or a row changed its id since): the rows in order.
    for (std::size_t i = 0; i < list_skilldata.size(); ++i) {
        if (list_skilldata[i].SkillID == _skill) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

SkillData* Table_Skill::Get_SkillData(eSkill _skill)
{
    const std::ptrdiff_t row = rowOf(_skill);
    return row >= 0 ? &list_skilldata[static_cast<std::size_t>(row)] : nullptr;
}

const SkillData* Table_Skill::Get_SkillData(eSkill _skill) const
{
    const std::ptrdiff_t row = rowOf(_skill);
    return row >= 0 ? &list_skilldata[static_cast<std::size_t>(row)] : nullptr;
}

std::vector<SkillData*> Table_Skill::Get_AllPassiveSkillData()
{
    std::vector<SkillData*> rows;
    for (SkillData& data : list_skilldata) {
        if (data.Passive) {
            rows.push_back(&data);
        }
    }
    return rows;
}
