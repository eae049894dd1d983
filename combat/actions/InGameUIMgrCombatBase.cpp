/*
 * Passes skill icon refreshes and cool-downs on to the HUD's buttons and reports whether the
 * power-saving cover is active, treating an empty reference as a missing button or cover.
 */
#include "combat/actions/InGameUIMgrCombatBase.h"

#include "framework/PowerSaving.h"

bool InGameUIMgrCombatBase::IsPowerSaving() const
{
    const PowerSaving* cover = m_cPowerSaving.get();
    return cover != nullptr && cover->gameObject().activeSelf();
}

void InGameUIMgrCombatBase::SetSkillIcon()
{
    for (const engine::Ref<SkillPrefab>& ref : list_SkillPrefab) {
        if (SkillPrefab* button = ref.get()) {
            button->SetSkilIcon();
        }
    }
}

void InGameUIMgrCombatBase::SetSkillTime(int index, float time, float ratio)
{
    // A place that no button holds changes nothing.
    for (const engine::Ref<SkillPrefab>& ref : list_SkillPrefab) {
        SkillPrefab* button = ref.get();
        if (button != nullptr && button->Get_Index() == index) {
            button->Set_CoolTime(time, ratio);
            return;
        }
    }
}
