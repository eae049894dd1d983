#pragma once
// A check box or a tab of a group: a tap flips it; in a group at most one is on.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

class Widget;

/// A toggle. Group 0 is no group; toggles of the same group (in the same world) turn each other off.
class Toggle : public Component, public EventHandler {
public:
    Toggle() = default;
    /// A copy whose active widget link goes to the copy of that widget when it lies in its own tree.
    std::unique_ptr<Component> cloneComponent() const override;

    /// The group number (0: none).
    int group() const { return group_; }
    void setGroup(int group) { group_ = group; }
    /// The state.
    bool value() const { return value_; }
    /// Sets the state: turning one of a group on turns the others off; turning the only one of a group
    /// off is refused unless optionCanBeNone. Runs onChange when the state changed and `notify` is set.
    void set(bool value, bool notify = true);
    /// In a group, allow every toggle to be off. [Default: off]
    bool optionCanBeNone = false;
    /// The state taken when the toggle starts. [Default: off]
    bool startsActive = false;
    /// The widget shown (alpha 1) while on and hidden (alpha 0) while off, or null.
    void setActiveWidget(Widget* widget);
    /// Runs after every change of the state, in order.
    std::vector<Action<>> onChange;

    void OnClick() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void showState();

    int group_ = 0;
    bool value_ = false;
    Ref<Widget> activeWidget_;
    std::string activeWidgetPath_;
};

}  // namespace engine::ui
