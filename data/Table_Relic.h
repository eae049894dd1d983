#pragma once
// The relic table.

#include <vector>

#include "data/RelicData.h"
#include "data/TableBase_Json.h"
#include "data/eRelic.h"
#include "data/eWeaponGrade.h"

/// One row per relic kind, in table order.
class Table_Relic : public TableBase_Json {
public:
    explicit Table_Relic(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Relic* Instance();

    /// Sets Instance, then loads "table_relic" ("version" 1 required); a missing "RelicID" stops the load.
    void Awake() override;

    /// The rows in table order.
    std::vector<RelicData> list_RelicData;

    /// The row list itself.
    const std::vector<RelicData>& Get_RelicDataList() const { return list_RelicData; }
    /// A new list, in table order, of the rows whose Grade is listed (None never matches).
    std::vector<const RelicData*> Get_RelicDataList(const std::vector<eWeaponGrade>& _grades) const;
    /// The first row whose RelicID is `_relic`, or null.
    const RelicData* Get_RelicData(eRelic _relic) const;
};
