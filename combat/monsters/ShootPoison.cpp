/*
 * Finds the puddles' parent on waking, then runs an endless routine that drops a copy with a
 * limited life and sleeps.
 */
#include "combat/monsters/ShootPoison.h"

#include "engine/core/World.h"
#include "framework/VoUtil.h"

void ShootPoison::Awake()
{
    tf_parent = world().find("MoveObjectPoint");
}

void ShootPoison::Start()
{
    startRoutine(SpawnRoutine());
}

engine::Routine ShootPoison::SpawnRoutine()
{
    // Taken once, while the wait below reads m_Time anew. At 2.5 a puddle lives 12.5 seconds, so
    // about five lie there together.
    const float life = m_Time * 5.0f;
    while (true) {
        const engine::SceneObject* puddle = go_PoisonEffect.get();
        const engine::SceneObject* at = tf_Position.get();
        if (puddle != nullptr && at != nullptr) {
            const engine::Vector3 p = at->transform().position();
            engine::SceneObject* parent = tf_parent.get();
            engine::SceneObject* copy = VoUtil::Get_Clone(*puddle, parent != nullptr ? &parent->transform() : nullptr,
                                                          engine::Vector3(p.x, 0.1f, p.z), v3_Scale);
            if (copy != nullptr) {
                world().destroy(*copy, life);
            }
        }
        // The wait stays outside the check, or a missing template would make the loop spin without
        // yielding.
        co_await engine::WaitSeconds{m_Time};
    }
}
