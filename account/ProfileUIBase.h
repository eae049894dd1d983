#pragma once
// The part of the profile screen that the account layer calls.
//
// ProfileUI lives in social/, above the account; it derives from this class, so that a nickname
// change redraws the player's own profile without naming it. While the screen does not exist nothing
// is redrawn.

#include "framework/Registered.h"

/// The profile screen as the account sees it; registered when its object wakes.
class ProfileUIBase : public RegisteredBase<ProfileUIBase> {
public:
    /// Redraws the player's own profile (nickname, icons, party, progress).
    virtual void Set_Profile() {}
};
