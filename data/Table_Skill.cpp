#include "data/Table_Skill.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Skill", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Skill>(std::move(json));
});

template <class Rows>
auto firstRow(Rows& rows, eSkill skill) -> decltype(&rows.front())
{
    for (auto& data : rows) {
        if (data.SkillID == skill) {
            return &data;
        }
    }
    return nullptr;
}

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
        data.fMaxTime1 = data.Value1;
        data.fMaxTime2 = data.Value2;
        data.iAccumCount = 0;
        list_skilldata.push_back(std::move(data));
    });
}

SkillData* Table_Skill::Get_SkillData(eSkill _skill)
{
    return firstRow(list_skilldata, _skill);
}

const SkillData* Table_Skill::Get_SkillData(eSkill _skill) const
{
    return firstRow(list_skilldata, _skill);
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
