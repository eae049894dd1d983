/*
 * Loads the monster designs and hands out copies of them by ID. The registered factory creates the
 * component, and Awake publishes it and appends one record per row. Lookups scan the list in table
 * order and log an error when no row has the ID.
 */
#include "data/Table_MonsterInfo.h"

#include <string>

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

const TableRegistration registration("Table_MonsterInfo", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_MonsterInfo>(std::move(json));
});

// Bounds the column names tried for each row, "1ColorPow" to "7ColorPow".
constexpr int ColorColumns = 7;

}  // namespace

Table_MonsterInfo* Table_MonsterInfo::Instance()
{
    return Registered<Table_MonsterInfo>::get();
}

void Table_MonsterInfo::Awake()
{
    Registered<Table_MonsterInfo>::set(this);
    LoadRows("table_monsterinfo", true, [this](TableRowReader& row) {
        MonsterData data;
        row.Read("MonsterTableID", data.MonsterTableID);
        row.Read("HP", data.HP);
        row.Read("Name", data.Name);
        row.Read("Summons", data.Summons);
        // Read with a stricter call than its neighbours: only a JSON integer is accepted here.
        row.ReadJsonInt("SummonsCount", data.SummonsCount);
        // There is no column for the maximum, so it starts equal to HP. This has to follow the HP
        // read: a cell of 500 gives HP 500 and MaxHP 500.
        data.MaxHP = data.HP;
        row.Read("Attack1", data.Attack1);
        row.Read("Attack2", data.Attack2);
        row.Read("Attack3", data.Attack3);
        row.Read("AttackSpeed", data.AttackSpeed);
        row.Read("AttackCoolTime", data.AttackCoolTime);
        row.Read("MoveSpeed", data.MoveSpeed);
        row.Read("CollsionSize", data.CollsionSize);
        row.Read("Avoid", data.Avoid);
        row.Read("Exp", data.Exp);
        row.Read("Chapter", data.Chapter);
        row.Read("Type", data.Type);
        row.Read("SummonsDalyTime", data.SummonsDalyTime);
        // A missing colour column shifts the later values down.
        for (int digit = 1; digit <= ColorColumns; ++digit) {
            // Only present columns are appended. With just "1ColorPow" and "3ColorPow", the third
            // colour's value sits at position 1, so a position equals digit - 1 only while no
            // earlier column is absent.
            if (const std::optional<float> power = row.ReadOptionalFloat(std::to_string(digit) + "ColorPow")) {
                data.listColorPow.push_back(*power);
            }
        }
        list_basemonsterdata.push_back(std::move(data));
    });
}

std::optional<MonsterData> Table_MonsterInfo::Get_MonsterBaseData(int _monstertableid) const
{
    for (const MonsterData& data : list_basemonsterdata) {
        if (data.MonsterTableID == _monstertableid) {
            // Returned by value, so a caller can lower HP on its own monster without changing the
            // row that later lookups copy.
            return data;
        }
    }
    // The two-button popup comes with the app shell; until then the message goes to the error log.
    VoUtil::LogError("몬스터 정보가 테이블에 없습니다. {0}", _monstertableid);
    return std::nullopt;
}
