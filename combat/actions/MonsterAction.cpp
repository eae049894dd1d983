/*
 * Runs the base init first, then presets Idle directly, entering no state.
 */
#include "combat/actions/MonsterAction.h"

void MonsterAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    init(animation, pActor);
    m_MobActor = pActor;
    m_eStateID = eAction::Idle;
    m_eBeforeStateID = eAction::None;
}
