#pragma once
// What the HUD's guide-quest navigation opens from the profile screen.
//
// The screen is a social screen, above play, and already the account's ProfileUIBase; it derives from
// this class, which registers it a second time under its own slot, so that the HUD can press the
// screen's nickname and profile-set buttons without naming it. While no screen exists nothing opens.

#include "account/ProfileUIBase.h"
#include "framework/Registered.h"

/// The profile screen's buttons as the HUD sees them; registered when its object wakes.
class ProfileButtonsBase : public ProfileUIBase {
public:
    /// The registered screen of the current world, or null.
    static ProfileButtonsBase* Current() { return Registered<ProfileButtonsBase>::get(); }

    /// Registers this object here and as the account's profile screen.
    void Awake() override
    {
        ProfileUIBase::Awake();
        Registered<ProfileButtonsBase>::set(this);
    }

    /// Opens the nickname change.
    virtual void OnClick_NinkChange() {}
    /// Opens the profile frame and face collection (it keeps its own guide-quest gate).
    virtual void OnClick_ProfileSet() {}
};
