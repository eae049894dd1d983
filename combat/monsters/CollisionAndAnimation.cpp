/*
 * The handler relies on a delayed call by name: it queues the string "Back", which the constructor
 * has tied to the method that restores the rest clip.
 */
#include "combat/monsters/CollisionAndAnimation.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

CollisionAndAnimation::CollisionAndAnimation()
{
    addMethod("Back", &CollisionAndAnimation::Back);
}

void CollisionAndAnimation::Back()
{
    engine::ClipPlayer* clips = m_anim.get();
    if (clips != nullptr && !arr_animName.empty()) {
        clips->play(arr_animName[0]);
    }
}

void CollisionAndAnimation::OnTriggerEnter(engine::Collider& other)
{
    engine::ClipPlayer* clips = m_anim.get();
    // The size test protects the reads of index 1 below.
    if (other.gameObject().layer() == 9 || clips == nullptr || arr_animName.size() < 2) {
        return;
    }
    if (clips->defaultClip() == arr_animName[1]) {
        return;
    }
    clips->play(arr_animName[1]);
    invoke("Back", clips->length(arr_animName[1]));
}
