/*
 * Places an object's children in a grid whose columns and rows take the size of their largest
 * child. Reposition fetches the ordered children, measures them, adds up the column and row
 * starts, moves each child and last shifts them all for the pivot. It runs at Start, on direct
 * calls, and in Update when repositionNow is set.
 */
#include "engine/ui/Table.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

std::vector<Transform*> Table::GetChildList() const
{
    return LaidOutChildren(transform(), hideInactive, sorting, onCustomSort);
}

void Table::Reposition()
{
    // Cleared first, so a callback below that sets it again gets another layout at the next
    // Update.
    repositionNow = false;
    const std::vector<Transform*> list = GetChildList();
    const std::size_t n = list.size();
    const std::size_t cols = columns > 0 ? static_cast<std::size_t>(columns) : std::max<std::size_t>(n, 1);
    // Seven children in 3 columns give (7 + 2) / 3 = 3 rows. Without children rows is 0, while
    // cols stays at least 1 so the division holds.
    const std::size_t rows = (n + cols - 1) / cols;

    // Each child's bounds in its parent's units (its own bounds times its scale).
    std::vector<Vector3> mins(n);
    std::vector<Vector3> maxs(n);
    std::vector<float> colWidth(cols, 0.0f);
    std::vector<float> rowHeight(rows, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Bounds b = UiMath::RelativeWidgetBounds(*list[i], *list[i]);
        const Vector3 s = list[i]->localScale();
        mins[i] = Vector3::Scale(b.min(), s);
        maxs[i] = Vector3::Scale(b.max(), s);
        colWidth[i % cols] = std::max(colWidth[i % cols], maxs[i].x - mins[i].x);
        rowHeight[i / cols] = std::max(rowHeight[i / cols], maxs[i].y - mins[i].y);
    }
    const Vector2 align = PivotOffset(cellAlignment);
    std::vector<float> colStart(cols, 0.0f);
    std::vector<float> rowStart(rows, 0.0f);
    for (std::size_t c = 1; c < cols; ++c) {
        colStart[c] = colStart[c - 1] + colWidth[c - 1] + 2.0f * padding.x;
    }
    for (std::size_t r = 1; r < rows; ++r) {
        rowStart[r] = rowStart[r - 1] + rowHeight[r - 1] + 2.0f * padding.y;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t c = i % cols;
        const std::size_t r = i / cols;
        const float w = maxs[i].x - mins[i].x;
        const float h = maxs[i].y - mins[i].y;
        Vector3 pos = list[i]->localPosition();
        const float left = colStart[c] + padding.x + (colWidth[c] - w) * align.x;
        // Bounds need not begin at the child's origin: a child spanning -20 to 20 is placed 20 to
        // the right of left.
        pos.x = left - mins[i].x;
        if (direction == TableDirection::Down) {
            // A child 40 high in a row of 60 touches the row's top at align.y 1 and sits 20 lower
            // at 0.
            const float top = -(rowStart[r] + padding.y) - (rowHeight[r] - h) * (1.0f - align.y);
            pos.y = top - maxs[i].y;
        } else {
            const float bottom = rowStart[r] + padding.y + (rowHeight[r] - h) * align.y;
            pos.y = bottom - mins[i].y;
        }
        list[i]->setLocalPosition(pos);
    }
    // Without children rows - 1 would wrap, hence the check of n.
    if (pivot != Pivot::TopLeft && n > 0) {
        const Vector2 po = PivotOffset(pivot);
        const float width = colStart[cols - 1] + colWidth[cols - 1] + 2.0f * padding.x;
        const float height = rowStart[rows - 1] + rowHeight[rows - 1] + 2.0f * padding.y;
        const float fx = Mathf::Lerp(0.0f, width, po.x);
        const float fy = direction == TableDirection::Down ? Mathf::Lerp(-height, 0.0f, po.y) : Mathf::Lerp(0.0f, height, po.y);
        UiMath::ShiftByPivot(list, fx, fy);
    }
    // A copy, so callbacks may change onReposition while the loop runs.
    const std::vector<Action<>> callbacks = onReposition;
    for (const Action<>& a : callbacks) {
        a();
    }
}

void Table::Start()
{
    Reposition();
}

void Table::Update()
{
    if (repositionNow) {
        Reposition();
    }
}

}  // namespace engine::ui
