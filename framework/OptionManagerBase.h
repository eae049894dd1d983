#pragma once
// The part of the options keeper that the framework and the subsystems below the social screens read.
//
// OptionManager lives in social/, above them; it derives from this class, so that the one-shot sound
// rule, power saving and the money effect can read the device options without naming it.

#include "framework/Registered.h"

/// The device options as the lower subsystems see them; registered when the keeper wakes.
class OptionManagerBase : public RegisteredBase<OptionManagerBase> {
public:
    /// The sound option: effect sounds play and the listener is at volume 1.
    bool m_Sound = true;
    /// The money effect: gold and volts fly to the player as pickups.
    bool m_MoneyEffect = true;
    /// Factor of the start-up screen size the game renders at (1, 0.75 or 0.5).
    float m_Resolution = 1.0f;
    /// Target frame rate in frames per second.
    int m_Framelimit = 60;

    /// Applies the sound option to the listener. Here: nothing.
    virtual void Set_Sound() {}
};
