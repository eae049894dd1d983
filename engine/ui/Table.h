#pragma once
// Lays the children of its object out in rows and columns sized by the children's own widget bounds.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Pivot.h"

namespace engine::ui {

/// Rows grow downward (Down) or upward (Up) from the table's origin.
enum class TableDirection { Down, Up };

/// A table: each column is as wide as its widest child, each row as high as its highest; every cell has
/// `padding` on each side. Hidden children (with hideInactive) and ones pending destruction are skipped.
class Table : public Component {
public:
    Table() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Table>(*this); }

    /// Cells per row; 0 puts every child in one row.
    int columns = 0;
    TableDirection direction = TableDirection::Down;
    Sorting sorting = Sorting::None;
    /// The comparer of Sorting::Custom: negative when a comes before b.
    std::function<int(Transform& a, Transform& b)> onCustomSort;
    /// Where the whole table sits around the origin. [Default: TopLeft]
    Pivot pivot = Pivot::TopLeft;
    /// Where a child sits inside a larger cell. [Default: TopLeft]
    Pivot cellAlignment = Pivot::TopLeft;
    /// Space on each side of every cell, UI units.
    Vector2 padding;
    bool hideInactive = true;
    /// Set to lay out at the table's next Update.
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

}  // namespace engine::ui
