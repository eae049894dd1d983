/*
 * Holds a monster in a guard while its clip plays, then hands over to the strike. The guard flag
 * goes up on entry and down at the clip's end; the thrown-shot code reads it to rule out
 * knock-back.
 */
#include "combat/monsters/DefenceAction.h"

#include "combat/actions/KrAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/Clock.h"

namespace {

constexpr float CreepGrowth = 0.0002f;

}  // namespace

DefenceAction::DefenceAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float timescale)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    m_fTimeScale = timescale;
    if (Actor* owner = krAction != nullptr ? krAction->m_pActor.get() : nullptr) {
        tf_Mob = &owner->gameObject();
    }
    const MonsterInfo* waves = MonsterInfo::Instance();
    // If there is no wave manager or hero at this moment, tf_Pc stays empty and the physics step
    // does nothing.
    if (const PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr) {
        tf_Pc = &hero->gameObject();
    }
    Init();
}

void DefenceAction::Guard(bool bOn)
{
    engine::SceneObject* mob = tf_Mob.get();
    if (MonsterActor* monster = mob != nullptr ? mob->getComponent<MonsterActor>() : nullptr) {
        monster->Defence = bOn;
    }
}

void DefenceAction::OnEnter(eAction m_eStateID, int iFrame)
{
    Guard(true);
    t = 0.0f;
    LocalAction::OnEnter(m_eStateID, iFrame);
}

void DefenceAction::OnFixedUpdate(eAction /*m_eStateID*/)
{
    engine::SceneObject* mob = tf_Mob.get();
    const engine::SceneObject* pc = tf_Pc.get();
    if (mob == nullptr || pc == nullptr) {
        return;
    }
    engine::Transform& body = mob->transform();
    const engine::Vector3 hero = pc->transform().position();
    body.lookAt(hero);
    t += static_cast<float>(engine::Clock::FixedDeltaTime) * CreepGrowth;
    const engine::Vector3 from = body.position();
    // Moves by the fraction t of the distance left, at the monster's own height. With a 0.02 s
    // step, t is 0.0002 after 50 steps, so a hero 5 units away draws the monster 0.001 units
    // closer in that step.
    body.setPosition(from + (engine::Vector3(hero.x, from.y, hero.z) - from) * t);
}

void DefenceAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    t = 0.0f;
    m_KrAction->ChangeToState(eAction::Attck, 0.2f);
    Guard(false);
}
