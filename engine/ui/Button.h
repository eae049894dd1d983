#pragma once
// A button: a click list of actions, run when its widget is clicked while the button is enabled.

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

/// A button on a widget's object. While its enabled state is off it runs nothing and lets touches through
/// to what lies below (unless another handler on the object takes them).
class Button : public Component, public EventHandler {
public:
    Button() = default;
    /// A copy with the same state and click list.
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Button>(*this); }

    /// The button's own enabled state. [Default: on]
    bool isEnabled() const { return isEnabled_ && enabled(); }
    void setIsEnabled(bool on)
    {
        isEnabled_ = on;
        markChanged();
    }

    /// The click list, run in order on each click.
    const std::vector<Action<>>& onClick() const { return onClick_; }
    /// Empties the click list.
    void clearOnClick() { onClick_.clear(); }
    /// Appends an action to the click list.
    void addOnClick(Action<> action) { onClick_.push_back(std::move(action)); }
    /// Replaces the click list with one action.
    void setOnClick(Action<> action);
    /// Runs the click list now, as a click would (nothing while disabled).
    void click();

    void OnClick() override { click(); }
    bool acceptsTouches() const override { return isEnabled(); }

private:
    bool isEnabled_ = true;
    std::vector<Action<>> onClick_;
};

}  // namespace engine::ui
