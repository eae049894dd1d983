/*
 * Pins the object under its parent each frame, using world position and rotation so that the
 * parent's turning and height do not carry over.
 */
#include "combat/monsters/ThrowShadowController.h"

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

bool readShadow(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    if (object.getComponent<ThrowShadowController>() == nullptr) {
        object.addComponent<ThrowShadowController>();
    }
    return true;
}

const engine::SceneBlockRegistration shadowBlock("ThrowShadowController", &readShadow);

}  // namespace

void ThrowShadowController::Update()
{
    const engine::Transform* parent = transform().parent();
    if (parent == nullptr) {
        return;
    }
    const engine::Vector3 at = parent->position();
    transform().setRotation(engine::Quaternion::identity());
    transform().setPosition(engine::Vector3(at.x, 0.3f, at.z));
    // A parent at height 1 gives 0.4 x 0.8 = 0.32; from height 2 upward the clamp holds the scale
    // at 0.24.
    const float s = 0.4f * engine::Mathf::Clamp(1.0f - at.y / 5.0f, 0.6f, 1.0f);
    transform().setLocalScale(engine::Vector3(s, s, s));
}
