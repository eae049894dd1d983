/*
 * Moves an object from its position at Begin to a given one, in local or world space; value and
 * setValue both follow worldSpace.
 */
#include "engine/ui/TweenPosition.h"

namespace engine::ui {

TweenPosition& TweenPosition::Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace)
{
    TweenPosition& t = BeginTween<TweenPosition>(object, duration);
    // Set before value is called, which reads the position in the space this selects.
    t.worldSpace = worldSpace;
    t.from = t.value();
    t.to = position;
    return t;
}

Vector3 TweenPosition::value() const
{
    return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPosition::setValue(Vector3 position)
{
    if (worldSpace) {
        transform().setPosition(position);
    } else {
        transform().setLocalPosition(position);
    }
}

void TweenPosition::OnUpdate(float eased, bool /*isFinished*/)
{
    setValue(Vector3::LerpUnclamped(from, to, eased));
}

}  // namespace engine::ui
