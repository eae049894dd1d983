// The "PCActor" block of a hero model: the hero's id, its main-hero, alternate-form and evolution flags, and the
// bones its shots start from.

#include "combat/actions/PCActor.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"

namespace {

// Copies the "PCActor" block of a model into the hero component of the scene object it belongs to,
// and links the object's clip player. The static registration at the end ties the block name to
// this reader.
bool readPCActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // A component already on the object is reused, so reading the block never adds a second hero
    // body.
    PCActor* hero = object.getComponent<PCActor>();
    if (hero == nullptr) {
        hero = &object.addComponent<PCActor>();
    }
    // The current value is the fallback, so a block may give just the keys it changes.
    hero->m_iPcIndex = input.integer("m_iPcIndex", hero->m_iPcIndex);
    hero->m_bHero = input.flag("m_bHero", hero->m_bHero);
    hero->m_bTransformation = input.flag("m_bTransformation", hero->m_bTransformation);
    hero->bEvolution = input.flag("bEvolution", hero->bEvolution);
    // Without this test, a block lacking the key would replace a bone that is already set.
    if (input.find("m_trArrowCrateBone") != nullptr) {
        hero->m_trArrowCrateBone = engine::Ref<engine::SceneObject>(input.object("m_trArrowCrateBone"));
    }
    if (input.find("m_trArrowCrateBoneR") != nullptr) {
        hero->m_trArrowCrateBoneR = engine::Ref<engine::SceneObject>(input.object("m_trArrowCrateBoneR"));
    }
    if (engine::ClipPlayer* clips = object.getComponent<engine::ClipPlayer>()) {
        hero->m_ani = engine::Ref<engine::ClipPlayer>(clips);
    }
    return true;
}

const engine::SceneBlockRegistration pcActorBlock("PCActor", &readPCActor);

}  // namespace
