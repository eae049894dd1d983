/*
 * Builds the weapon page on the shared equipment layout and supplies its stat rows and its equip
 * step. Equipping runs the shared part first, then counts the guide quest, then hands the same
 * weapon to the main hero on the field and to the hero page. Any of these receivers may be absent,
 * and is then passed over without holding up the others. The rows come from the weapon table, read
 * at the item's level and at the next one.
 */
#include "growth/Menu_Weapon.h"

#include <algorithm>

#include "account/SC_Equipment.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcWeaponData.h"
#include "data/Table_PcWeapon.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "growth/Menu_Hero.h"

namespace {

void build(engine::SceneObject& root)
{
    Menu_Equipment::BuildPage(root, false);
    root.addComponent<Menu_Weapon>();
}

const engine::TemplateRegistration registration(Menu_Weapon::TemplatePath, &build);

}  // namespace

Menu_Weapon* Menu_Weapon::Instance()
{
    return Registered<Menu_Weapon>::get();
}

void Menu_Weapon::Awake()
{
    Registered<Menu_Weapon>::set(this);
    Menu_Equipment::Awake();
}

void Menu_Weapon::Set()
{
    // The page is made active before the base rebuilds the list, so the rebuild works on a shown
    // page.
    gameObject().setActive(true);
    Menu_Equipment::Set();
}

void Menu_Weapon::EquipCard(std::string _id)
{
    EquipCommon(_id);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial08, 1);
    }
    const ePcWeapon weapon = VoUtil::StringToEnum<ePcWeapon>(_id);
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        if (PCActor* main = driver->GetMainPcActor(false)) {
            main->ChangeWeapon(weapon);
        }
    }
    if (Menu_Hero* hero = Menu_Hero::Instance()) {
        hero->ChangeWeapon(weapon);
    }
}

void Menu_Weapon::Set_StatRows(const SC_Equipment& item)
{
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    const PcWeaponData* r = table != nullptr ? table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(item.EquipmentID)) : nullptr;
    if (r == nullptr) {
        return;
    }
    const std::uint64_t lv = item.Level;
    // Move and attack speed stop growing at level 100.
    const std::uint64_t capped = std::min<std::uint64_t>(lv, 100);
    // At level 99 the row compares 99 with 100. From level 100 on, the left value stays at 100 and
    // the right one is requested for level 99999 instead of 101.
    const std::uint64_t cappedNext = lv + 1 <= 100 ? lv + 1 : 99999;
    AddStatRow(Text("Attack"), VoUtil::Get_EquipmentStatString(true, r->Attack, r->AttackIncrease, lv, 1.0f, true),
        VoUtil::Get_EquipmentStatString(true, r->Attack, r->AttackIncrease, lv + 1, 1.0f, true));
    if (r->CriUp > 0.0f) {
        AddStatRow(Text("CriticalChance"), VoUtil::Get_EquipmentStatString(false, r->CriUp, r->CriUpIncrease, lv, 1.0f, true),
            VoUtil::Get_EquipmentStatString(false, r->CriUp, r->CriUpIncrease, lv + 1, 1.0f, true));
    }
    if (r->CriDmg > 0.0f) {
        AddStatRow(Text("CriticalDamage"), VoUtil::Get_EquipmentStatString(false, r->CriDmg, r->CriDmgIncrease, lv, 1.0f, true),
            VoUtil::Get_EquipmentStatString(false, r->CriDmg, r->CriDmgIncrease, lv + 1, 1.0f, true));
    }
    if (r->MoveUp > 0.0f) {
        AddStatRow(Text("MoveSpeed"), VoUtil::Get_EquipmentStatString(false, r->MoveUp, r->MoveUpIncrease, capped, 1.0f, false),
            VoUtil::Get_EquipmentStatString(false, r->MoveUp, r->MoveUpIncrease, cappedNext, 1.0f, false));
    }
    // The threshold is 1 here, not 0 as for the other optional stats, so a weapon whose attack
    // speed is exactly 1 gets no row. The factor passed is 100 instead of 1.
    if (r->AttackSpeed > 1.0f) {
        AddStatRow(Text("AttackSpeed"),
            VoUtil::Get_EquipmentStatString(false, r->AttackSpeed, r->AttackSpeedIncrease, capped, 100.0f, true),
            VoUtil::Get_EquipmentStatString(false, r->AttackSpeed, r->AttackSpeedIncrease, cappedNext, 100.0f, true));
    }
    // The number is the grade's own enum value, so a grade with value 3 prints 3. It does not
    // depend on the item's level, hence the empty next value.
    AddStatRow("몬스터 타격", VoUtil::Format("{0}마리", static_cast<int>(r->Grade)), "");

    AddBonusRow(Text("Attack"), VoUtil::Get_EquipmentStatString(true, r->Attack, r->AttackIncrease, lv, 0.1f, true));
    if (r->CriDmg > 0.0f) {
        AddBonusRow(Text("CriticalDamage"), VoUtil::Get_EquipmentStatString(false, r->CriDmg, r->CriDmgIncrease, lv, 0.1f, true));
    }
    SetBonusTail(r->Get_WeaponName(), "무기");
}
