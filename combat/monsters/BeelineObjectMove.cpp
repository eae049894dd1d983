/*
 * Draws an object to its destination over successive frames and then destroys it; Set_Position
 * starts the way afresh.
 */
#include "combat/monsters/BeelineObjectMove.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void BeelineObjectMove::Set_Position(engine::Vector3 destination, float movespeed)
{
    v_posiotion = destination;
    MoveSpeed = movespeed;
    t = 0.0f;
}

void BeelineObjectMove::Update()
{
    if (t >= 1.0f) {
        return;
    }
    t += world().clock().deltaTime() * MoveSpeed;
    const engine::Vector3 now = transform().position();
    // The start is the current spot, already at the destination's height. With t at 0.1 and then
    // 0.2, 0.9 x 0.8 = 0.72 of the way is left.
    transform().setPosition(engine::Vector3::Lerp(engine::Vector3(now.x, v_posiotion.y, now.z), v_posiotion, t));
    if (t >= 1.0f) {
        world().destroy(gameObject());
    }
}
