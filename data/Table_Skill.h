#pragma once
// The skill table: one row per hero skill, active (101-135) and passive (136-147).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/SkillData.h"
#include "data/TableBase_Json.h"
#include "data/eSkill.h"

/// Skills in table order. Rows are shared: the hero actor changes their run-time fields.
class Table_Skill : public TableBase_Json {
public:
    explicit Table_Skill(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Skill* Instance();

    /// Sets Instance, then loads "table_skill" ("version" 1 required). "SkillID" is read before its
    /// column check (it names the row): a row without it stops the load.
    void Awake() override;

    /// The rows in table order.
    std::vector<SkillData> list_skilldata;

    /// The first row whose SkillID is `_skill`, or null.
    SkillData* Get_SkillData(eSkill _skill);
    const SkillData* Get_SkillData(eSkill _skill) const;
    /// The same look-up under its second name.
    SkillData* GetSkillData(eSkill _eskill) { return Get_SkillData(_eskill); }
    const SkillData* GetSkillData(eSkill _eskill) const { return Get_SkillData(_eskill); }
    /// The row list itself.
    std::vector<SkillData>& Get_AllSkillData() { return list_skilldata; }
    const std::vector<SkillData>& Get_AllSkillData() const { return list_skilldata; }
    /// A new list, in table order, of the passive rows (the table's own rows).
    std::vector<SkillData*> Get_AllPassiveSkillData();

private:
    /// Index in the rows of the first row of `_skill`, or -1.
    std::ptrdiff_t rowOf(eSkill _skill) const;

    // The first row of each id, by id; laid out again whenever the rows move or change in number. The
    // hero's step asks for its skills' rows every step, and the rows are too wide to scan cheaply.
    mutable std::vector<std::int16_t> firstRowOf_;
    mutable const SkillData* indexedRows_ = nullptr;
    mutable std::size_t indexedCount_ = 0;
};
