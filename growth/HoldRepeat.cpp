/*
 * Drives a held button: Press runs the step once and then hands it to a named timer, and the step
 * itself calls Tick to wait out the countdown.
 */
#include "growth/HoldRepeat.h"

namespace {
constexpr const char* kMethod = "Repeat";
}

HoldRepeat::HoldRepeat()
{
    addMethod(kMethod, &HoldRepeat::Repeat);
}

void HoldRepeat::Press(engine::Action<> step)
{
    step_ = std::move(step);
    cancelInvoke(kMethod);
    step_();
    // Set after the immediate step, whose own Tick would otherwise take the 5 down to 4 and
    // swallow the press.
    iLvPressCount = PressCount;
    invokeRepeating(kMethod, 0.0f, Period);
}

void HoldRepeat::Release()
{
    iLvPressCount = 0;
    Stop();
}

void HoldRepeat::OnPress(bool pressed, engine::Action<> step)
{
    if (pressed) {
        Press(std::move(step));
    } else {
        Release();
    }
}

void HoldRepeat::Stop()
{
    cancelInvoke(kMethod);
}

bool HoldRepeat::Tick()
{
    --iLvPressCount;
    return iLvPressCount <= 0;
}

bool HoldRepeat::Running() const
{
    return isInvoking(kMethod);
}

void HoldRepeat::Repeat()
{
    if (step_) {
        step_();
    }
}
