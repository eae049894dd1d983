/*
 * Loads the hero rows from JSON into list_PlayerData and answers look-ups over them. The
 * registration ties the table's name to a factory that adds the component to a scene object; Awake
 * then publishes the instance and appends one PlayerData per row. The look-ups scan the list from
 * the front and hand out pointers into it, so those pointers hold only as long as the vector does
 * not grow or reallocate.
 */
#include "data/Table_Player.h"

#include <algorithm>

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Player", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Player>(std::move(json));
});

// Compares by number because the row's Job arrives here as an int. None is ruled out before the
// search, so such a row stays out even when the caller lists None; an empty list matches nothing.
bool listed(const std::vector<eWeaponGrade>& grades, int number)
{
    return number != static_cast<int>(eWeaponGrade::None) &&
           std::any_of(grades.begin(), grades.end(),
                       [number](eWeaponGrade grade) { return static_cast<int>(grade) == number; });
}

}  // namespace

Table_Player* Table_Player::Instance()
{
    return Registered<Table_Player>::get();
}

void Table_Player::Awake()
{
    // Set before the rows are read, so Instance() does not depend on the load having finished.
    Registered<Table_Player>::set(this);
    LoadRows("table_player", true, [this](TableRowReader& row) {
        PlayerData data;
        row.Read("Player", data.Player);
        row.Read("Main", data.Main);
        row.Read("Job", data.Job);
        row.Read("Prefap", data.Prefap);
        row.Read("Name", data.Name);
        row.Read("AttackRatio", data.AttackRatio);
        row.Read("HpRatio", data.HpRatio);
        row.Read("Scale", data.Scale);
        row.Read("Skill1", data.eSkill1);
        row.Read("Skill2", data.eSkill2);
        row.Read("Skill3", data.eSkill3);
        row.Read("TranscendAmount", data.TranscendAmount);
        row.Read("PCWeapon", data.ePcWeapon);
        row.Read("Drawlots", data.Drawlots);
        list_PlayerData.push_back(std::move(data));
    });
}

std::vector<const PlayerData*> Table_Player::Get_list_PlayerData(const std::vector<eWeaponGrade>& _grades) const
{
    std::vector<const PlayerData*> rows;
    for (const PlayerData& data : list_PlayerData) {
        if (listed(_grades, data.Job)) {
            rows.push_back(&data);
        }
    }
    return rows;
}

const PlayerData* Table_Player::Get_PlayerData(int _id) const
{
    for (const PlayerData& data : list_PlayerData) {
        if (data.Player == _id) {
            return &data;
        }
    }
    return nullptr;
}

const PlayerData* Table_Player::Get_PlayerData(std::string_view _id) const
{
    for (const PlayerData& data : list_PlayerData) {
        if (data.Prefap == _id) {
            return &data;
        }
    }
    return nullptr;
}
