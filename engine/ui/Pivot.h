#pragma once
// The nine pivot points of a widget and the fractions they stand for.

#include "engine/core/Math.h"

namespace engine::ui {

/// A widget's pivot: the point its local position names (values 0..8 in this order).
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Fractions of the width (from the left edge) and of the height (from the bottom edge) of a pivot:
/// TopLeft (0, 1), Center (0.5, 0.5), BottomRight (1, 0).
inline Vector2 PivotOffset(Pivot pivot)
{
    const int index = static_cast<int>(pivot);
    const int column = index % 3;
    const int row = index / 3;
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

}  // namespace engine::ui
