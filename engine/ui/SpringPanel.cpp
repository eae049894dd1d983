/*
 * Eases a panel toward a target local position and shifts its clip offset the opposite way. Begin
 * reuses the object's spring or adds one, and enabling it lets Update drive advance. On arrival
 * the spring disables itself before its callback runs.
 */
#include "engine/ui/SpringPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Affine.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

SpringPanel& SpringPanel::Begin(SceneObject& object, Vector3 target, float strength)
{
    SpringPanel* spring = object.getComponent<SpringPanel>();
    if (spring == nullptr) {
        spring = &object.addComponent<SpringPanel>();
    }
    spring->target = target;
    spring->strength = strength;
    // A reused spring may still hold the previous move's callback; callers set theirs on the
    // returned reference.
    spring->onFinished = nullptr;
    spring->setEnabled(true);
    return *spring;
}

std::unique_ptr<Component> SpringPanel::cloneComponent() const
{
    auto copy = std::make_unique<SpringPanel>();
    copy->target = target;
    copy->strength = strength;
    copy->setEnabled(false);
    return copy;
}

void SpringPanel::advance(float seconds)
{
    Transform& t = transform();
    const Vector3 before = t.localPosition();
    Vector3 after = UiMath::SpringLerp(before, target, strength, seconds);
    bool arrived = false;
    // Snaps below 0.1 units (0.01 squared), as an exponential approach only creeps closer to its
    // target.
    if ((after - target).sqrMagnitude() < 0.01f) {
        after = target;
        arrived = true;
        setEnabled(false);
    }
    t.setLocalPosition(after);
    // The move in the panel's own units shifts its clipping rectangle back.
    const Vector3 localMove = Affine::Local(t).inverse().vector(after - before);
    if (Panel* p = getComponent<Panel>()) {
        p->setClipOffset(p->clipOffset() - Vector2(localMove.x, localMove.y));
    }
    if (ScrollView* view = getComponent<ScrollView>()) {
        view->notifyMoved();
    }
    if (arrived && onFinished) {
        // Run from a copy, because the callback may call Begin, which clears onFinished.
        const Action<> finished = onFinished;
        finished();
    }
}

void SpringPanel::Update()
{
    advance(world().clock().unscaledDeltaTime());
}

}  // namespace engine::ui
