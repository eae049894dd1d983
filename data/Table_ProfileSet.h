#pragma once
// The profile-set table: the profile frames and hero faces a player can own.

#include <vector>

#include "data/ProfileSetTableData.h"
#include "data/TableBase_Json.h"

/// Profile items in table order (the screen lists frames and faces each in this order).
class Table_ProfileSet : public TableBase_Json {
public:
    explicit Table_ProfileSet(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_ProfileSet* Instance();

    /// Sets Instance, then loads "table_profileset" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<ProfileSetTableData> list_ProfileSetTableData;

    /// The row list itself.
    const std::vector<ProfileSetTableData>& Get_ProfileSetList() const { return list_ProfileSetTableData; }
    /// The first row with that ID, or null.
    const ProfileSetTableData* Get_ProfileSetData(int _id) const;
};
