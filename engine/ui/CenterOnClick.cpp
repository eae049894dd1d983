/*
 * Brings the object into view by way of the CenterOnChild above it, or, where there is none, by
 * springing the nearest clipped panel itself.
 */
#include "engine/ui/CenterOnClick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpringPanel.h"

namespace engine::ui {

void CenterOnClick::centre()
{
    CenterOnChild* center = gameObject().getComponentInParent<CenterOnChild>();
    Panel* panel = gameObject().getComponentInParent<Panel>();
    if (center != nullptr) {
        // A disabled CenterOnChild still ends the call here, without falling back to the panel.
        if (center->enabled()) {
            center->CenterOn(transform());
        }
        return;
    }
    if (panel == nullptr || !panel->hasClipping()) {
        return;
    }
    const ScrollView* view = panel->getComponent<ScrollView>();
    Transform& pt = panel->transform();
    // Negating the position in the panel gives the panel's goal: (120, -50) becomes (-120, 50).
    // Axes the view cannot move along keep the panel's present coordinate, as z does.
    Vector3 target = -pt.inverseTransformPoint(transform().position());
    if (view == nullptr || !view->canMoveHorizontally()) {
        target.x = pt.localPosition().x;
    }
    if (view == nullptr || !view->canMoveVertically()) {
        target.y = pt.localPosition().y;
    }
    target.z = pt.localPosition().z;
    SpringPanel::Begin(panel->gameObject(), target, 6.0f);
}

}  // namespace engine::ui
