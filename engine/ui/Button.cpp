#include "engine/ui/Button.h"

namespace engine::ui {

void Button::setOnClick(Action<> action)
{
    onClick_.clear();
    onClick_.push_back(std::move(action));
}

void Button::click()
{
    if (!isEnabled()) {
        return;
    }
    // A click action may rebuild the list (a popup re-opened from its own button).
    const std::vector<Action<>> list = onClick_;
    for (const Action<>& action : list) {
        action();
    }
}

}  // namespace engine::ui
