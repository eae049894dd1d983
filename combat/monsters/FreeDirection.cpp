/*
 * Probes headings one after another through the shared physics object and hands back the heading
 * it holds when a probe is free.
 */
#include "combat/monsters/FreeDirection.h"

#include "engine/physics/PhysicsWorld.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace FreeDirection {

namespace {

constexpr int Tries = 73;
constexpr float TurnStep = 5.0f;
constexpr float ProbeOffset = 0.05f;

}  // namespace

engine::Vector3 Search(engine::Vector3 from, engine::Vector3 d, float fLen)
{
    const VoPhysicsSGT* physics = Single::Physics();
    for (int i = 1; i <= Tries; ++i) {
        engine::PhysicsHit hit;
        if (!physics->CheckPlayerCollision(from, from + d * fLen, ProbeOffset, hit, false)) {
            return d;
        }
        // Each turn starts from the already turned heading, so offsets from the first one run 5,
        // 15, 30, 50 degrees.
        d = engine::Quaternion::AngleAxis(TurnStep * static_cast<float>(i), engine::Vector3::up()) * d;
    }
    return d;
}

}  // namespace FreeDirection
