/*
 * Splits the pivot's index into column and row: Left (3) gives (0, 0.5).
 */
#include "engine/ui/Pivot.h"

namespace engine::ui {

Vector2 PivotOffset(Pivot pivot)
{
    const int index = static_cast<int>(pivot);
    const int column = index % 3;
    const int row = index / 3;
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

}  // namespace engine::ui
