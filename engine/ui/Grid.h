#pragma once
// Lays the children of its object out in cells of a fixed size, in rows or columns.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/Pivot.h"

namespace engine {
class Transform;
}

namespace engine::ui {

/// Fill along rows (Horizontal: left to right, then down) or along columns (Vertical: down, then right).
enum class Arrangement { Horizontal, Vertical };

/// Order of the children laid out: as they are, by object name (ordinal), or by a comparer.
enum class Sorting { None, Alphabetic, Custom };

/// A grid of cells. Children that are hidden (with hideInactive) or pending destruction take no cell.
/// The first cell sits at the grid's origin; the pivot moves the whole block.
class Grid : public Component {
public:
    Grid() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Grid>(*this); }

    Arrangement arrangement = Arrangement::Horizontal;
    /// Cell size in UI units.
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    /// Cells per line (columns when Horizontal, rows when Vertical); 0 is one line.
    int maxPerLine = 0;
    Sorting sorting = Sorting::None;
    /// The comparer of Sorting::Custom: negative when a comes before b.
    std::function<int(Transform& a, Transform& b)> onCustomSort;
    /// Where the block of cells sits around the origin. [Default: TopLeft]
    Pivot pivot = Pivot::TopLeft;
    /// Skip children whose own active flag is off. [Default: on]
    bool hideInactive = true;
    /// Set to lay out at the grid's next Update.
    bool repositionNow = false;
    /// Runs after each layout.
    std::vector<Action<>> onReposition;

    /// The children that take cells, in layout order.
    std::vector<Transform*> GetChildList() const;
    /// Lays the children out now.
    void Reposition();

    void Start() override;
    void Update() override;
};

/// The children of `parent` that a grid or table lays out: those not pending destruction (and, with
/// `hideInactive`, whose own active flag is on), sorted by ordinal name or the comparer (stable).
std::vector<Transform*> LaidOutChildren(const Transform& parent, bool hideInactive, Sorting sorting,
                                        const std::function<int(Transform& a, Transform& b)>& comparer);

}  // namespace engine::ui
