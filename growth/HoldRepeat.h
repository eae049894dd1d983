#pragma once
// Hold to repeat, shared by the level-up and enchant buttons: a press runs one step at once and starts
// a call of the same step every 0.1 s of game time, the first one at once; the step lowers a countdown
// of 5 first and goes on only once it is no longer above 0. So steps come at the press, then at 0.4 s
// and every 0.1 s after. Game time: a hold stands still at time scale 0.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

/// The repeating call of one held button; on the object of the screen that owns the button.
class HoldRepeat : public engine::Component {
public:
    HoldRepeat();
    /// A fresh repetition for a copied screen (no step, not running).
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HoldRepeat>(); }

    /// Seconds of game time between two calls.
    static constexpr float Period = 0.1f;
    /// The countdown a press sets.
    static constexpr int PressCount = 5;

    /// The hold countdown (iLvPressCount of the screens).
    int iLvPressCount = 0;

    /// Press: runs `step` once now, sets the countdown to 5 and starts calling `step` every 0.1 s,
    /// the first call at once. A running repetition is replaced.
    void Press(engine::Action<> step);
    /// Release: countdown 0, the repetition stops.
    void Release();
    /// A button's press (true: Press with `step`) or release.
    void OnPress(bool pressed, engine::Action<> step);
    /// Stops the repetition (a step that finds the price short or the cap reached).
    void Stop();
    /// The first line of every step: lowers the countdown; true when the step goes on (not above 0).
    bool Tick();
    /// True while the repeating call runs.
    bool Running() const;

private:
    void Repeat();

    engine::Action<> step_;
};
