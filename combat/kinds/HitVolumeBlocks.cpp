// The model blocks of a monster's own weapon hit volume: the volume on a child of the model, and the
// clip-event switch on the model's root that the attack clips' events turn on and off.
//   "MobWeaponCollision":              { "m_MonsterActor": "", "attack": 1 }   ("" is the model's root)
//   "ColliderContorlbyAnimationEvent": { "m_Collider": "WeaponVolume" }
//   "BeelineObjectMove":               {}   (a thrown volume drawn toward the point its thrower gives)

#include "combat/monsters/BeelineObjectMove.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/core/SceneBlock.h"
#include "engine/physics/Collider.h"

namespace {

/// Makes the collider of `holder` (if it has one yet) the one the clip events switch; off until an
/// attack clip switches it on.
void SwitchCollider(ColliderContorlbyAnimationEvent& events, engine::SceneObject& holder)
{
    if (engine::Collider* collider = holder.getComponent<engine::Collider>()) {
        events.m_Collider = engine::Ref<engine::Collider>(collider);
        collider->setEnabled(false);
    }
}

bool ReadWeaponVolume(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    MobWeaponCollision& volume = object.getComponent<MobWeaponCollision>() != nullptr ? *object.getComponent<MobWeaponCollision>()
                                                                                       : object.addComponent<MobWeaponCollision>();
    const int attack = input.integer("attack", 1);
    volume.Attack1 = attack != 2 && attack != 3;
    volume.Attack2 = attack == 2;
    volume.Attack3 = attack == 3;
    if (engine::SceneObject* root = input.object("m_MonsterActor")) {
        volume.m_MonsterActor = engine::Ref<MonsterActor>(root->getComponent<MonsterActor>());
        // The root's switch is read before this child's collider exists: hand it over from here.
        auto* events = root->getComponent<ColliderContorlbyAnimationEvent>();
        if (events != nullptr && events->m_Collider.get() == nullptr) {
            SwitchCollider(*events, object);
        }
    }
    return true;
}

bool ReadColliderSwitch(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto* events = object.getComponent<ColliderContorlbyAnimationEvent>();
    if (events == nullptr) {
        events = &object.addComponent<ColliderContorlbyAnimationEvent>();
    }
    if (engine::SceneObject* holder = input.object("m_Collider")) {
        SwitchCollider(*events, *holder);
    }
    return true;
}

bool ReadBeeline(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    if (object.getComponent<BeelineObjectMove>() == nullptr) {
        object.addComponent<BeelineObjectMove>();
    }
    return true;
}

const engine::SceneBlockRegistration beelineBlock("BeelineObjectMove", &ReadBeeline);
const engine::SceneBlockRegistration weaponVolumeBlock("MobWeaponCollision", &ReadWeaponVolume);
const engine::SceneBlockRegistration colliderSwitchBlock("ColliderContorlbyAnimationEvent", &ReadColliderSwitch);

}  // namespace
