/*
 * Loads the symbols into an ordered dictionary, filters them by grade and sums the bonuses that
 * owned symbols give. Awake publishes the component created by the registered factory and fills
 * the dictionary. The bonus getters share one helper: SideCollections supplies the obtained ids of
 * a side, each id is turned into a key and looked up here, and the chosen ratio of its row is
 * added.
 */
#include "data/Table_PcSymbol.h"

#include <algorithm>

#include "data/GearMath.h"
#include "data/SideCollections.h"
#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

const TableRegistration registration("Table_PcSymbol", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_PcSymbol>(std::move(json));
});

// None is refused before the search, so listing None does not bring in rows of that grade. An
// empty list matches nothing.
bool listed(const std::vector<eWeaponGrade>& grades, eWeaponGrade grade)
{
    return grade != eWeaponGrade::None && std::find(grades.begin(), grades.end(), grade) != grades.end();
}

}  // namespace

Table_PcSymbol* Table_PcSymbol::Instance()
{
    return Registered<Table_PcSymbol>::get();
}

void Table_PcSymbol::Awake()
{
    Registered<Table_PcSymbol>::set(this);
    LoadRows("table_pcsymbol", true, [this](TableRowReader& row) {
        PcSymbolData data;
        row.Read("PCSymbol", data.PcSymbol);
        row.Read("NextComposite", data.NextComposite);
        row.Read("Pre", data.Pre);
        row.Read("Desc", data.Desc);
        row.Read("ItemIcon", data.ItemIcon);
        row.Read("Grade", data.Grade);
        row.Read("Star", data.Star);
        row.Read("Stone", data.Stone);
        row.Read("CompositeProbability", data.CompositeProbability);
        row.Read("Drawlots", data.Drawlots);
        row.Read("HP", data.HP);
        row.Read("DmgReflex", data.DmgReflex);
        row.Read("DmgReduction", data.DmgReduction);
        row.Read("Evasion", data.Evasion);
        row.Read("VampireBlood", data.VampireBlood);
        row.Read("HPIncrease", data.HPIncrease);
        row.Read("DmgReflexIncrease", data.DmgReflexIncrease);
        row.Read("DmgReductionIncrease", data.DmgReductionIncrease);
        row.Read("EvasionIncrease", data.EvasionIncrease);
        row.Read("VampireBloodIncrease", data.VampireBloodIncrease);
        // Unlike the plain reads above, this cell has to be there with its four parts, or the row
        // is not added.
        data.TexPosSize = row.RequireVector4("TexPosSize");
        // Taken before the move below, because both the insertion and the failure message need the
        // key after data has been given away.
        const ePcSymbol key = data.PcSymbol;
        if (!dic_PcSymbolData.TryAdd(key, std::move(data))) {
            row.Fail("the key \"" + std::string(EnumToName(key).value_or("?")) + "\" repeats an earlier row");
        }
    });
}

OrderedDictionary<ePcSymbol, const PcSymbolData*> Table_PcSymbol::Get_PcSymbolDatas(
    const std::vector<eWeaponGrade>& _grades) const
{
    OrderedDictionary<ePcSymbol, const PcSymbolData*> rows;
    for (const auto& [key, data] : dic_PcSymbolData) {
        if (listed(_grades, data.Grade)) {
            // Stores the address of the table's own row, so the result is valid only while the
            // dictionary keeps that row in place. The keys are already unique, so TryAdd does not
            // refuse one here.
            rows.TryAdd(key, &data);
        }
    }
    return rows;
}

namespace {

// The owned-symbol bonus: every obtained symbol adds its share of one of its ratios.
double sumOwnedSymbols(const Table_PcSymbol& table, bool bEnemy, double (PcSymbolData::*ratio)(bool, bool, bool) const)
{
    // Stays 0 when the side has obtained no symbols, so the bonus can be added without a special
    // case.
    double sum = 0.0;
    SideCollections::ForEachObtainedSymbol(bEnemy, [&](const std::string& id) {
        const PcSymbolData* data = table.Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(id));
        if (data == nullptr) {
            SideCollections::ReportSkipped(bEnemy, "Symbols", id, "no symbol row has this id");
            // Leaves only the callback for this id; the remaining symbols are still summed.
            return;
        }
        // The member pointer selects which ratio is summed, and the side is passed on as the
        // middle flag. With a share of 0.1, ratios of 2, 3 and 5 add 0.2 + 0.3 + 0.5 = 1.0.
        sum += GearMath::OwnedShare() * (data->*ratio)(false, bEnemy, false);
    });
    return sum;
}

}  // namespace

double Table_PcSymbol::GetHaveValue(bool bEnemy) const
{
    return sumOwnedSymbols(*this, bEnemy, &PcSymbolData::GetHpRatio);
}

// Differs from GetHaveValue only in the ratio passed, so a change to how ids are resolved or
// skipped belongs in the shared helper.
double Table_PcSymbol::GetHaveDmgReflex(bool bEnemy) const
{
    return sumOwnedSymbols(*this, bEnemy, &PcSymbolData::DmgReflexRatio);
}
