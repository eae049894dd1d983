/*
 * Scrolls a list so that one of its items ends up in the centre. A click uses whatever the list
 * already has, a centring component first and a clipping panel's spring second, while the explicit
 * request makes sure a centring component exists, runs it once and then cleans up through its
 * finish callback.
 */
#include "framework/UICenterOnClick.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpringPanel.h"

void UICenterOnClick::OnClick()
{
    engine::ui::CenterOnChild* center = gameObject().getComponentInParent<engine::ui::CenterOnChild>();
    engine::ui::Panel* panel = gameObject().getComponentInParent<engine::ui::Panel>();
    if (center != nullptr) {
        center->bCenterOn = true;
        if (center->enabled()) {
            center->CenterOn(transform());
        }
        return;
    }
    if (panel == nullptr || !panel->hasClipping()) {
        return;
    }
    const engine::ui::ScrollView* view = panel->getComponent<engine::ui::ScrollView>();
    engine::Transform& pt = panel->transform();
    // This is an absolute position for the panel, not a step. An item at (0, -300) in panel space
    // gives (0, 300), which lifts the panel until the item lies on the origin of the panel's
    // parent.
    engine::Vector3 target = -pt.inverseTransformPoint(transform().position());
    // Axes the list cannot move along keep the panel where it is.
    if (view == nullptr || !view->canMoveHorizontally()) {
        target.x = pt.localPosition().x;
    }
    if (view == nullptr || !view->canMoveVertically()) {
        target.y = pt.localPosition().y;
    }
    target.z = pt.localPosition().z;
    engine::ui::SpringPanel::Begin(panel->gameObject(), target, 6.0f);
}

void UICenterOnClick::OnClick_byCenterOnChild()
{
    engine::ui::CenterOnChild* center = gameObject().getComponentInParent<engine::ui::CenterOnChild>();
    if (center == nullptr) {
        engine::Transform* parent = transform().parent();
        // An item without a parent gets the component on its own object.
        engine::SceneObject& holder = parent != nullptr ? parent->gameObject() : gameObject();
        center = &holder.addComponent<engine::ui::CenterOnChild>();
    }
    center->bCenterOn = true;
    center->setEnabled(true);
    // Set before centring: the spring takes the component's finish callback when it starts.
    const engine::Ref<engine::ui::CenterOnChild> centring(center);
    // The callback runs later, when either component may already be gone, so it keeps references
    // it can test instead of raw pointers.
    const engine::Ref<UICenterOnClick> self(this);
    center->onFinished = engine::Action<>([centring, self] {
        if (engine::ui::CenterOnChild* c = centring.get()) {
            c->setEnabled(false);
        }
        if (UICenterOnClick* me = self.get()) {
            me->world().destroy(*me);
        }
    });
    center->CenterOn(transform());
}
