/*
 * Turns an object by blending Euler angles or, with quaternionLerp, the rotations themselves.
 */
#include "engine/ui/TweenRotation.h"

namespace engine::ui {

TweenRotation& TweenRotation::Begin(SceneObject& object, float duration, Quaternion rotation)
{
    TweenRotation& t = BeginTween<TweenRotation>(object, duration);
    // A quaternion holds no count of full turns; for several turns set from and to after Begin.
    t.from = t.value().eulerAngles();
    t.to = rotation.eulerAngles();
    return t;
}

void TweenRotation::OnUpdate(float eased, bool /*isFinished*/)
{
    if (quaternionLerp) {
        setValue(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), eased));
        return;
    }
    setValue(Quaternion::Euler(Vector3::LerpUnclamped(from, to, eased)));
}

}  // namespace engine::ui
