/*
 * Each frame places its object at the target's position plus an offset and counts game time until
 * the object is hidden; without a target it destroys the object instead.
 */
#include "framework/FollowObject.h"

#include "engine/core/World.h"

void FollowObject::Initiate_t()
{
    t = 0.0f;
    gameObject().setActive(true);
}

void FollowObject::Update()
{
    const engine::SceneObject* target = tf_Target.get();
    if (target == nullptr) {
        world().destroy(gameObject());
        return;
    }
    transform().setPosition(target->transform().position() + v3_Add);
    t += world().clock().deltaTime();
    if (t >= InActive_AfterSecond) {
        gameObject().setActive(false);
        t = 0.0f;
    }
}
