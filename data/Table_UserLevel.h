#pragma once
// The account level table: for each account level, the experience total at which it is left.

#include "data/OrderedDictionary.h"
#include "data/TableBase_Json.h"

/// Level to NeedExp, in table order.
class Table_UserLevel : public TableBase_Json {
public:
    explicit Table_UserLevel(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_UserLevel* Instance();

    /// Sets Instance, then loads "table_userlevel" ("version" 1 required). A Level that repeats an
    /// earlier one stops the load.
    void Awake() override;

    /// Level to NeedExp, in table order.
    OrderedDictionary<int, double> dic_UserLevelTableData;

    /// The Level of the first row, in table order, whose NeedExp is greater than `_exp`; the last
    /// row's Level when none is (0 for an empty table).
    int Get_Level_byExp(double _exp) const;
    /// The NeedExp of `_level`; 0 when the table has no such level.
    double Get_NeedExp(int _level) const;
    /// 0 when `_level` is below 2, else the NeedExp of `_level` - 1 (0 when that level is missing).
    double Get_PreviousNeedExp(int _level) const;
    /// The Level of the last row (0 for an empty table).
    int Get_LastLevel() const;
};
