/*
 * Collects the children that take cells, walks them with a position in the line (x) and a line
 * number (y), then shifts the block for the pivot and runs the callbacks. Start lays out once;
 * later layouts come from a direct Reposition call or from repositionNow, read in Update.
 */
#include "engine/ui/Grid.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

std::vector<Transform*> LaidOutChildren(const Transform& parent, bool hideInactive, Sorting sorting,
                                        const std::function<int(Transform& a, Transform& b)>& comparer)
{
    std::vector<Transform*> list;
    for (Transform* child : parent.children()) {
        const SceneObject& o = child->gameObject();
        if (o.isDestroyed() || (hideInactive && !o.activeSelf())) {
            continue;
        }
        list.push_back(child);
    }
    if (sorting == Sorting::Alphabetic) {
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->gameObject().name() < b->gameObject().name(); });
    } else if (sorting == Sorting::Custom && comparer) {
        // Without a comparer, Custom keeps the child order.
        std::stable_sort(list.begin(), list.end(), [&](Transform* a, Transform* b) { return comparer(*a, *b) < 0; });
    }
    return list;
}

std::vector<Transform*> Grid::GetChildList() const
{
    return LaidOutChildren(transform(), hideInactive, sorting, onCustomSort);
}

void Grid::Reposition()
{
    // Cleared first, so a callback that sets it again gets another layout at the next Update.
    repositionNow = false;
    const std::vector<Transform*> list = GetChildList();
    int x = 0;
    int y = 0;
    int maxX = 0;
    int maxY = 0;
    for (Transform* t : list) {
        const float depth = t->localPosition().z;
        // Vertical swaps the roles: x then counts down a column and y picks the column. Depth is
        // kept.
        const Vector3 pos = arrangement == Arrangement::Horizontal
                                ? Vector3(cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), depth)
                                : Vector3(cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), depth);
        t->setLocalPosition(pos);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // The increment must stay on the left of the test: with maxPerLine 0 it still has to
        // advance x. With 3 per line, the fourth child gets x 0, y 1.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (pivot != Pivot::TopLeft) {
        const Vector2 po = PivotOffset(pivot);
        // These are the highest indices, not counts, so the span runs between cell origins. Five
        // children, 3 per line, cells of 200 and an offset of (0.5, 0.5) give 2 and 1, so fx is
        // 200 and fy is -100.
        const float columns = static_cast<float>(arrangement == Arrangement::Horizontal ? maxX : maxY);
        const float rows = static_cast<float>(arrangement == Arrangement::Horizontal ? maxY : maxX);
        const float fx = Mathf::Lerp(0.0f, columns * cellWidth, po.x);
        const float fy = Mathf::Lerp(-rows * cellHeight, 0.0f, po.y);
        UiMath::ShiftByPivot(list, fx, fy);
    }
    const std::vector<Action<>> callbacks = onReposition;
    for (const Action<>& a : callbacks) {
        a();
    }
}

void Grid::Start()
{
    Reposition();
}

void Grid::Update()
{
    if (repositionNow) {
        Reposition();
    }
}

}  // namespace engine::ui
