/*
 * Keeps an on/off state, shows it through the alpha of a linked widget and applies the group rules
 * to the toggles UiSystem lists. Clicks, Start and outside callers all change the state through
 * set. A clone carries a link inside its own tree as a path until Awake resolves it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/World.h"
#include "engine/ui/TreePath.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

std::unique_ptr<Component> Toggle::cloneComponent() const
{
    auto copy = std::make_unique<Toggle>(*this);
    copy->activeWidgetPath_ = PathBelow(gameObject(), activeWidget_ ? &activeWidget_->gameObject() : nullptr);
    // A widget outside the owner's tree gives an empty path, and the copy keeps the direct link to
    // it.
    if (!copy->activeWidgetPath_.empty()) {
        copy->activeWidget_.reset();
    }
    return copy;
}

void Toggle::Awake()
{
    if (SceneObject* o = FindBelow(gameObject(), activeWidgetPath_)) {
        activeWidget_ = o->getComponent<Widget>();
    }
    activeWidgetPath_.clear();
}

void Toggle::set(bool value, bool notify)
{
    if (value == value_) {
        return;
    }
    UiSystem& ui = world().system<UiSystem>();
    if (!value && group_ != 0 && !optionCanBeNone) {
        bool otherOn = false;
        for (Toggle* t : ui.togglesInGroup(group_)) {
            otherOn = otherOn || (t != this && t->value_);
        }
        if (!otherOn) {
            return;
        }
    }
    // Stored before the others are turned off: their own set(false) then finds this one on and is
    // not refused.
    value_ = value;
    showState();
    if (value && group_ != 0) {
        for (Toggle* t : ui.togglesInGroup(group_)) {
            if (t != this && t->value_) {
                t->set(false, notify);
            }
        }
    }
    if (notify) {
        const std::vector<Action<>> list = onChange;
        for (const Action<>& a : list) {
            a();
        }
    }
}

void Toggle::setActiveWidget(Widget* widget)
{
    activeWidget_ = widget;
    activeWidgetPath_.clear();
    showState();
}

void Toggle::OnClick()
{
    if (!enabled()) {
        return;
    }
    set(!value_);
}

void Toggle::OnEnable()
{
    world().system<UiSystem>().addToggle(*this);
}

void Toggle::Start()
{
    set(startsActive, false);
    // set returns early when the state already matches, so the widget's alpha is written here too.
    showState();
}

void Toggle::showState()
{
    if (Widget* w = activeWidget_.get()) {
        w->setAlpha(value_ ? 1.0f : 0.0f);
    }
}

}  // namespace engine::ui
