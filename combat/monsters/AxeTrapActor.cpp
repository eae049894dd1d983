/*
 * Hurts the hero with a box that swings along with an animated part. The scene block fills the
 * fields, Start sets the clip going and looks up the hero, and each physics step then places the
 * box from the part's current rotation and tests it. Without box, swinging part or hero the step
 * does nothing.
 */
#include "combat/monsters/AxeTrapActor.h"

#include "combat/actions/PCActor.h"
#include "combat/monsters/TrapActor.h"
#include "combat/monsters/TrapBox.h"
#include "engine/core/SceneBlock.h"

namespace {

bool readAxeTrapActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // A component already on the object is reused, and each read falls back to the field's present
    // value, so keys left out of the block change nothing.
    AxeTrapActor* trap = object.getComponent<AxeTrapActor>();
    if (trap == nullptr) {
        trap = &object.addComponent<AxeTrapActor>();
    }
    trap->m_iDamage = input.integer("m_iDamage", trap->m_iDamage);
    trap->m_fSpeed = input.number("m_fSpeed", trap->m_fSpeed);
    trap->m_szAniName = input.text("m_szAniName", trap->m_szAniName);
    if (engine::SceneObject* rotate = input.object("m_goRotate")) {
        trap->m_goRotate = rotate;
    }
    if (engine::SceneObject* box = input.object("m_pBox")) {
        trap->m_pBox = box->getComponent<engine::BoxCollider>();
    }
    return true;
}

const engine::SceneBlockRegistration axeBlock("AxeTrapActor", &readAxeTrapActor);

}  // namespace

void AxeTrapActor::Start()
{
    if (!m_ani) {
        m_ani = gameObject().getComponent<engine::ClipPlayer>();
    }
    if (engine::ClipPlayer* ani = m_ani.get()) {
        ani->play(m_szAniName);
        ani->setSpeed(m_szAniName, m_fSpeed);
    }
    m_pPCActor = TrapWatchedHero();
}

void AxeTrapActor::FixedUpdate()
{
    const engine::BoxCollider* box = m_pBox.get();
    const engine::SceneObject* rotate = m_goRotate.get();
    PCActor* hero = m_pPCActor.get();
    if (box == nullptr || rotate == nullptr || hero == nullptr) {
        return;
    }
    const engine::Quaternion turn = rotate->transform().rotation();
    // The box hangs from the trap's own position and only its centre is turned: a centre of (0,
    // -2, 0) with the part at 90 degrees about z lies at (2, 0, 0) from the trap. The test takes
    // half sizes, hence the 0.5.
    if (TrapBox::TouchesHero(world(), transform().position() + turn * box->center(), box->size() * 0.5f, turn)) {
        hero->SetTrapDamage(m_iDamage);
    }
}
