#pragma once
// The symbol table.

#include <vector>

#include "data/OrderedDictionary.h"
#include "data/PcSymbolData.h"
#include "data/TableBase_Json.h"
#include "data/ePcSymbol.h"
#include "data/eWeaponGrade.h"

/// One row per symbol kind, keyed by ePcSymbol in table order.
class Table_PcSymbol : public TableBase_Json {
public:
    explicit Table_PcSymbol(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_PcSymbol* Instance();

    /// Sets Instance, then loads "table_pcsymbol" ("version" 1 required). A repeated "PCSymbol", a
    /// missing "TexPosSize" or one with fewer than four parts stops the load.
    void Awake() override;

    /// The rows by symbol, in table order.
    OrderedDictionary<ePcSymbol, PcSymbolData> dic_PcSymbolData;

    /// The dictionary itself.
    const OrderedDictionary<ePcSymbol, PcSymbolData>& Get_PcSymbolDatas() const { return dic_PcSymbolData; }
    /// A new dictionary, in table order, of the rows whose Grade is listed (None never matches).
    OrderedDictionary<ePcSymbol, const PcSymbolData*> Get_PcSymbolDatas(const std::vector<eWeaponGrade>& _grades) const;
    /// The row, or null (callers pass kinds taken from the table).
    const PcSymbolData* Get_PcSymbolData(ePcSymbol _ePcSymbol) const { return dic_PcSymbolData.Find(_ePcSymbol); }

    /// The side's owned-symbol HP bonus: 0.1 x GetHpRatio(false, bEnemy, false) summed over the
    /// obtained symbols of the side (ids without a row are skipped and logged once).
    double GetHaveValue(bool bEnemy) const;
    /// The same sum over DmgReflexRatio(false, bEnemy, false).
    double GetHaveDmgReflex(bool bEnemy) const;
};
