#pragma once
// The in-game menu. For now what the scene driver calls: closing it before a map or mode change.

#include "account/InGameMenuBase.h"

/// The in-game menu; registered when its object wakes.
class InGameMenu : public InGameMenuBase {
public:
    /// The menu of the in-game scene, or null while it does not exist.
    static InGameMenu* Instance();

    /// Closes the menu (its pages, the music level and the pending saves follow with the menu itself).
    virtual void OnClick_What();
};
