/*
 * Centres a page by springing the scroll view's panel to a goal position; the pages themselves
 * stay put within it. Recenter() chooses a page and hands it to CenterOn(), which stops the view's
 * momentum, starts the spring and remembers the page. The next long drag counts from that
 * remembered page. Enabling registers this component with the view above it, and disabling
 * withdraws it.
 */
#include "engine/ui/CenterOnChild.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Affine.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpringPanel.h"

namespace engine::ui {

std::unique_ptr<Component> CenterOnChild::cloneComponent() const
{
    auto copy = std::make_unique<CenterOnChild>(*this);
    // The copy constructor carries over the original's view and page, so both are cleared.
    copy->scrollView_.reset();
    copy->centered_.reset();
    return copy;
}

ScrollView* CenterOnChild::findScrollView() const
{
    // The search begins at this object itself, then climbs through the parents.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (ScrollView* view = t->gameObject().getComponent<ScrollView>()) {
            return view;
        }
    }
    return nullptr;
}

ScrollView* CenterOnChild::scrollView() const
{
    if (ScrollView* view = scrollView_.get()) {
        return view;
    }
    // Covers the time when no view is stored, as in a clone not yet enabled; the result is not
    // kept.
    return findScrollView();
}

void CenterOnChild::OnEnable()
{
    scrollView_ = findScrollView();
    if (ScrollView* view = scrollView_.get()) {
        view->setCenterOnChild(this);
    }
}

void CenterOnChild::OnDisable()
{
    // Withdraws only while the view still names this component, so another one registered since
    // then stays in place.
    if (ScrollView* view = scrollView_.get(); view != nullptr && view->centerOnChild() == this) {
        view->setCenterOnChild(nullptr);
    }
}

void CenterOnChild::Recenter()
{
    if (!bCenterOn) {
        return;
    }
    ScrollView* view = scrollView();
    const Panel* panel = view != nullptr ? view->panel() : nullptr;
    if (panel == nullptr) {
        return;
    }
    const auto corners = panel->worldCorners();
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;

    std::vector<Transform*> pages;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().isDestroyed() && child->gameObject().activeInHierarchy()) {
            pages.push_back(child);
        }
    }
    if (pages.empty()) {
        return;
    }
    std::size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Squared distances order the pages just as well and save a square root.
        const float d = (pages[i]->position() - centre).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // A long drag turns one page from the page centred before it, in the drag's direction.
    if (nextPageThreshold > 0.0f && centered_) {
        const Vector3 drag = view->dragTotal();
        const float along = view->canMoveHorizontally() ? drag.x : drag.y;
        // Looks for the page centred before; if it is no longer among the active pages, the
        // nearest one stands. With page 1 of 0 to 2 centred, a threshold of 40 and a horizontal
        // view, a drag of -60 picks page 2, +60 picks page 0 and -30 leaves the nearest. At either
        // end the page stays.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (&pages[i]->gameObject() != centered_.get() || std::fabs(along) <= nextPageThreshold) {
                continue;
            }
            // Content dragged left (or up) shows the next page.
            const bool forward = view->canMoveHorizontally() ? along < 0.0f : along > 0.0f;
            if (forward && i + 1 < pages.size()) {
                nearest = i + 1;
            } else if (!forward && i > 0) {
                nearest = i - 1;
            } else {
                nearest = i;
            }
        }
    }
    CenterOn(*pages[nearest]);
}

void CenterOnChild::CenterOn(Transform& target)
{
    if (!bCenterOn) {
        return;
    }
    ScrollView* view = scrollView();
    Panel* panel = view != nullptr ? view->panel() : nullptr;
    if (panel == nullptr) {
        return;
    }
    Transform& panelTransform = panel->transform();
    const Vector3 inPanel = panelTransform.inverseTransformPoint(target.position());
    const Vector4 clip = panel->finalClipRegion();
    Vector3 offset(inPanel.x - clip.x, inPanel.y - clip.y, 0.0f);
    if (!view->canMoveHorizontally()) {
        offset.x = 0.0f;
    }
    if (!view->canMoveVertically()) {
        offset.y = 0.0f;
    }
    view->setCurrentMomentum({});
    // The offset is in the panel's own space, so vector() applies its rotation and scale, without
    // translation, to reach parent space. Unrotated at scale 1, a target at x 300 with clip.x 100
    // moves a panel from -100 to -300.
    const Vector3 goal = panelTransform.localPosition() - Affine::Local(panelTransform).vector(offset);
    SpringPanel& spring = SpringPanel::Begin(panel->gameObject(), goal, springStrength);
    spring.onFinished = onFinished;
    // Set before the report, so the callback already sees this page as centeredObject().
    centered_ = &target.gameObject();
    if (onCenter) {
        // The callback may replace onCenter while it runs, so a copy is called.
        const Action<SceneObject&> report = onCenter;
        report(target.gameObject());
    }
}

}  // namespace engine::ui
