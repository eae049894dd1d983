#pragma once
// The monster table.

#include <optional>
#include <vector>

#include "data/MonsterData.h"
#include "data/TableBase_Json.h"

/// One row per monster design, looked up by MonsterTableID.
class Table_MonsterInfo : public TableBase_Json {
public:
    explicit Table_MonsterInfo(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_MonsterInfo* Instance();

    /// Sets Instance, then loads "table_monsterinfo" ("version" 1 required). A "SummonsCount" that is
    /// not a JSON integer stops the load.
    void Awake() override;

    /// The rows in table order.
    std::vector<MonsterData> list_basemonsterdata;

    /// A deep copy of the first row whose MonsterTableID is `_monstertableid`; the copy belongs to the
    /// caller. None, with the message "몬스터 정보가 테이블에 없습니다. {0}", when there is no such row.
    std::optional<MonsterData> Get_MonsterBaseData(int _monstertableid) const;
};
