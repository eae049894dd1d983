/*
 * Scales an object from its scale at Begin to a given one, all axes blended by the same eased
 * factor.
 */
#include "engine/ui/TweenScale.h"

namespace engine::ui {

TweenScale& TweenScale::Begin(SceneObject& object, float duration, Vector3 scale)
{
    TweenScale& t = BeginTween<TweenScale>(object, duration);
    t.from = t.value();
    t.to = scale;
    return t;
}

void TweenScale::OnUpdate(float eased, bool /*isFinished*/)
{
    setValue(Vector3::LerpUnclamped(from, to, eased));
}

}  // namespace engine::ui
