/*
 * Casts a ray on each physics step and stretches a child line along its local z to the closest hit
 * that counts.
 */
#include "combat/monsters/RayToCollsionPointLine.h"

#include "engine/core/Transform.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

void RayToCollsionPointLine::FixedUpdate()
{
    engine::SceneObject* line = m_goLine.get();
    if (line == nullptr) {
        return;
    }
    // The end point is the scaled forward taken as a world position, not an offset from the component.
    const engine::Vector3 end = transform().forward() * -100.0f;
    const engine::Transform* parent = transform().parent();
    // With a parent, the length is measured from the parent's position, although the ray itself
    // starts at this component.
    const engine::Vector3 measureFrom = parent != nullptr ? parent->position() : transform().position();
    float d = 0.0f;
    bool found = false;
    for (const engine::PhysicsHit& hit :
         Single::Physics()->CheckRayAllCollision(transform().position(), end, m_bInCollsionPass, false)) {
        if (hit.tag == "ThrowObjectPass") {
            continue;
        }
        const float distance = engine::Vector3::Distance(measureFrom, hit.point);
        // The flag lets the first hit set d, which starts at 0 and could not be undercut.
        if (!found || distance < d) {
            d = distance;
            found = true;
        }
    }
    line->transform().setLocalScale(engine::Vector3(1.0f, 1.0f, d));
    // The shift grows with the length: d = 10 gives a z scale of 10 and a local z of -7.
    line->transform().setLocalPosition(engine::Vector3(0.0f, 0.0f, -0.7f * d));
}
