/*
 * Registers the symbol page's template and supplies the parts that differ from the shared
 * equipment page: its stat rows, its bonus rows and its equip step. The builder lays out the
 * shared page first and then adds the component, whose Awake registers the instance before the
 * base wakes and fetches the backing sprite last. Ids arrive as strings and are turned into
 * ePcSymbol for the table lookup and for the hero on the field.
 */
#include "growth/Menu_Symbol.h"

#include "account/SC_Equipment.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcSymbolData.h"
#include "data/Table_PcSymbol.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"

namespace {

void build(engine::SceneObject& root)
{
    Menu_Equipment::BuildPage(root, true);
    root.addComponent<Menu_Symbol>();
}

const engine::TemplateRegistration registration(Menu_Symbol::TemplatePath, &build);

}  // namespace

Menu_Symbol* Menu_Symbol::Instance()
{
    return Registered<Menu_Symbol>::get();
}

void Menu_Symbol::Awake()
{
    Registered<Menu_Symbol>::set(this);
    Menu_Equipment::Awake();
    m_goBaack = GrowthParts::Get<engine::ui::SpriteRenderer2D>(gameObject(), "Backing");
}

void Menu_Symbol::Start()
{
    // The position is set outright, not added to, so a second run at the same page width changes
    // nothing.
    transform().setLocalPosition({-Get_ActiveWidth(), 0.0f, 0.0f});
}

void Menu_Symbol::EquipCard(std::string _id)
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial10, 1);
    }
    EquipCommon(_id);
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        if (PCActor* main = driver->GetMainPcActor(false)) {
            main->ChangeSymbol(VoUtil::StringToEnum<ePcSymbol>(_id));
        }
    }
}

void Menu_Symbol::Set_StatRows(const SC_Equipment& item)
{
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    const PcSymbolData* r = table != nullptr ? table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(item.EquipmentID)) : nullptr;
    if (r == nullptr) {
        return;
    }
    const std::uint64_t lv = item.Level;
    // Pairs the value at the item's level with the value one level up: an item at level 7 shows 7
    // beside 8.
    auto add = [this, lv](const char* key, bool pow, float base, float perLevel) {
        AddStatRow(Text(key), VoUtil::Get_EquipmentStatString(pow, base, perLevel, lv, 1.0f, true),
                   VoUtil::Get_EquipmentStatString(pow, base, perLevel, lv + 1, 1.0f, true));
    };
    add("HP", true, r->HP, r->HPIncrease);
    // HP is listed for any symbol found in the table; the other stats need a base value above
    // zero, and growth per level alone brings up no row.
    if (r->DmgReduction > 0.0f) {
        add("DamageReduce", false, r->DmgReduction, r->DmgReductionIncrease);
    }
    if (r->Evasion > 0.0f) {
        add("Avoid", false, r->Evasion, r->EvasionIncrease);
    }
    if (r->VampireBlood > 0.0f) {
        add("VampireBlood", false, r->VampireBlood, r->VampireBloodIncrease);
    }
    if (r->DmgReflex > 0.0f) {
        add("DamageReflex", false, r->DmgReflex, r->DmgReflexIncrease);
    }
    // Bonus rows pass 0.1 where the stat rows pass 1.0, and show the current level without a next
    // value.
    AddBonusRow(Text("HP"), VoUtil::Get_EquipmentStatString(true, r->HP, r->HPIncrease, lv, 0.1f, true));
    if (r->DmgReflex > 0.0f) {
        AddBonusRow(Text("DamageReflex"), VoUtil::Get_EquipmentStatString(false, r->DmgReflex, r->DmgReflexIncrease, lv, 0.1f, true));
    }
    SetBonusTail(r->Get_SymbolName(), "각인");
}
