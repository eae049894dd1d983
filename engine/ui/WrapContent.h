#pragma once
// A recycler for long lists: a few children stand in for many items, moved to the other end of the
// list as they leave the view, each move reported so the item can be filled anew.

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class ScrollView;

/// On the content object of a scroll view. Children are set in a line `itemSize` apart (right for a
/// horizontal view, down for a vertical one) in name order; a child more than half the line's length
/// away from the view's centre jumps by the line's length to the other end, when its new item index
/// lies in [minIndex, maxIndex] (equal bounds: no limit).
class WrapContent : public Component {
public:
    WrapContent() = default;
    /// A copy of the settings; it binds to its scroll view when it starts.
    std::unique_ptr<Component> cloneComponent() const override;

    /// Distance between items, UI units.
    float itemSize = 100.0f;
    int minIndex = 0;
    int maxIndex = 0;
    /// Run when a child shows an item: the child, its child index, and the item's index (0, 1, 2 ... going
    /// right, or 0, -1, -2 ... going down).
    Action<SceneObject&, int, int> onInitializeItem;

    /// Puts the children back in a line from the origin and fills every one.
    void ResetChildPositions();
    /// Moves the children that left the view to the other end.
    void wrap();

    void Start() override;

private:
    bool horizontal() const;
    void updateItem(Transform& child, int index);

    Ref<ScrollView> scrollView_;
    std::vector<Transform*> children_;
};

}  // namespace engine::ui
