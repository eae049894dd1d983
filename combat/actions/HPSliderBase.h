#pragma once
// What combat calls of a body's floating HP bar.
//
// HPSlider (the bar widget) lives with the HUD, above combat; it derives from this class so that the
// actors can fill, attach and talk through it. Header-only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

/// A floating HP bar with its speech bubble, as the actors see it.
class HPSliderBase : public engine::Component {
public:
    /// Attaches the bar to a follow target (the body's "hud_hp" anchor) and fills it.
    virtual void Set(engine::Transform* /*target*/) {}
    /// Sets the bar to `fRatio` (0..1) at once; a trailing bar follows.
    virtual void Set(float /*fRatio*/) {}
    /// Hands the bar the HP text (the bar shows nothing of it).
    virtual void Set(const std::string& /*text*/) {}
    /// Shows the speech bubble with `text` and hides it after `seconds` of game time.
    virtual void SetTalk(const std::string& /*text*/, float /*seconds*/) {}
};
