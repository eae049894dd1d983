/*
 * Runs a blade trap that, when IsBurst() holds, waits a random time between runs of its clip.
 * m_fAccumTime ties the steps together: it counts down through the wait, lets the clip run once it
 * reaches zero, and is drawn anew when the clip is done. The effect's size follows the same timer.
 * The hit test comes last and does not depend on the timer, so the blade also hurts while it
 * waits.
 */
#include "combat/monsters/BladeTrapActor.h"

#include <cmath>

#include "combat/actions/PCActor.h"
#include "combat/monsters/TrapActor.h"
#include "combat/monsters/TrapBox.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"

namespace {

bool readBladeTrapActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    BladeTrapActor* trap = object.getComponent<BladeTrapActor>();
    if (trap == nullptr) {
        trap = &object.addComponent<BladeTrapActor>();
    }
    trap->m_iDamage = input.integer("m_iDamage", trap->m_iDamage);
    trap->m_fSpeed = input.number("m_fSpeed", trap->m_fSpeed);
    trap->m_szAniName = input.text("m_szAniName", trap->m_szAniName);
    trap->m_fTime = input.number("m_fTime", trap->m_fTime);
    if (engine::SceneObject* move = input.object("m_goMove")) {
        trap->m_goMove = move;
    }
    if (engine::SceneObject* box = input.object("m_pBox")) {
        trap->m_pBox = box->getComponent<engine::BoxCollider>();
    }
    if (engine::SceneObject* effect = input.object("m_goEffect")) {
        trap->m_goEffect = effect;
    }
    return true;
}

const engine::SceneBlockRegistration bladeBlock("BladeTrapActor", &readBladeTrapActor);

}  // namespace

void BladeTrapActor::Start()
{
    if (engine::ClipPlayer* ani = m_ani.get()) {
        ani->play(m_szAniName);
        ani->setSpeed(m_szAniName, m_fSpeed);
    }
    m_pPCActor = TrapWatchedHero();
    m_fAccumTime = VoUtil::RandomRange(2.0f, 5.0f);
    if (engine::SceneObject* effect = m_goEffect.get()) {
        effect->setActive(IsBurst());
    }
}

void BladeTrapActor::FixedUpdate()
{
    engine::ClipPlayer* ani = m_ani.get();
    engine::SceneObject* effect = m_goEffect.get();
    // Counts on below zero while the clip runs; the effect's fade-out below depends on that.
    m_fAccumTime -= world().clock().fixedDeltaTime();
    if (IsBurst() && m_fAccumTime > 0.0f) {
        if (ani != nullptr) {
            // Held at its start: playing, so that it runs on from there once the wait is over.
            if (!ani->isPlaying(m_szAniName)) {
                ani->play(m_szAniName);
            }
            ani->setNormalizedTime(m_szAniName, 0.0f);
        }
        if (effect != nullptr) {
            effect->transform().setLocalScale(engine::Vector3::zero());
        }
    }
    if (effect != nullptr && m_fAccumTime < 1.0f) {
        // Swells and shrinks around the moment the wait ends: scale 0 with 1 s left, 0.1 with 0.5
        // s left, 0.2 at zero, 0.1 again 0.5 s later. The clamp keeps it at 0 from 1 s after.
        const float s = engine::Mathf::Clamp((1.0f - std::fabs(m_fAccumTime)) * 0.2f, 0.0f, 0.2f);
        effect->transform().setLocalScale(engine::Vector3(s, s, s));
    }
    // A clip that ran to its end stops (and rewinds): that is one run done as well.
    if (IsBurst() && ani != nullptr && m_fAccumTime <= 0.0f &&
        (ani->normalizedTime(m_szAniName) >= 1.0f || !ani->isPlaying(m_szAniName))) {
        m_fAccumTime = VoUtil::RandomRange(2.0f, 5.0f);
    }
    const engine::BoxCollider* box = m_pBox.get();
    PCActor* hero = m_pPCActor.get();
    if (box == nullptr || hero == nullptr) {
        return;
    }
    // The moving part's offset is added in the trap's own axes and turned along with the box
    // centre, which fits a part placed directly under the trap. Without a moving part the box
    // stays at its centre. The part's own rotation is not used, only the trap's.
    const engine::Vector3 local =
        m_goMove ? m_goMove->transform().localPosition() + box->center() : box->center();
    const engine::Quaternion turn = transform().rotation();
    if (TrapBox::TouchesHero(world(), transform().position() + turn * local, box->size() * 0.5f, turn)) {
        hero->SetTrapDamage(m_iDamage);
    }
}
