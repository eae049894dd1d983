#include "combat/actions/PCAction.h"

#include "combat/actions/DamageAction.h"
#include "combat/actions/LocalAction.h"
#include "combat/actions/PCDieAction.h"
#include "combat/actions/PCActor.h"
#include "data/PcWeaponData.h"

void PCAction::init(engine::ClipPlayer* animation, PCActor* pActor)
{
    KrAction::init(animation, pActor);
    m_Actor = pActor;
    m_eStateID = eAction::Idle;
    m_eBeforeStateID = eAction::None;
    m_dicState.clear();

    const std::string ani = pActor != nullptr && pActor->m_pPcWeaponData != nullptr ? pActor->m_pPcWeaponData->Ani : "";
    CreateState(std::make_unique<LocalAction>(eAction::UIIdle, ani + "_BattleIdle", this));
    CreateState(std::make_unique<LocalAction>(eAction::Idle, ani + "_BattleIdle", this));
    CreateState(std::make_unique<PCDieAction>(eAction::Die, "Die", this));
    CreateState(std::make_unique<DamageAction>(eAction::Damage1, "Hit1", this, eAction::Idle, true, true));
    CreateState(std::make_unique<DamageAction>(eAction::Damage2, "Hit2", this, eAction::Idle, true, true));
    CreateState(std::make_unique<DamageAction>(eAction::Damage3, "Hit3", this, eAction::Idle, true, true));
}
