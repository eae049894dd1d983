#pragma once
// The full-screen touch blocker raised while a purchase or draw is processed; it also silences the
// back key.

#include "engine/core/Component.h"

/// The blocker of the current scene. Made hidden on first use in each scene; goes with the scene.
class DontTouch : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/DontTouch";

    /// The scene's blocker, made hidden from "UI/Prefab/DontTouch" on first use in a scene.
    static DontTouch* Instance();

    /// Shows (true) or hides (false) the blocker.
    void Set(bool _active);
    /// True while the blocker is visible (active in the hierarchy).
    bool IsActive() const;
};
