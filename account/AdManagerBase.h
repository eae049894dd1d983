#pragma once
// The part of the rewarded-advert service that the account layer sets.
//
// AdManager lives in shop/, above the account layer; it derives from this class, so that the version
// gate can choose the advert network tried first and the offline reward can show an advert without
// naming it. Header-only.

#include "engine/core/Action.h"
#include "framework/Registered.h"

/// The advert service as the account layer sees it; registered when it wakes on the splash scene
/// (Current() is null until then).
class AdManagerBase : public RegisteredBase<AdManagerBase> {
public:
    /// When true, the first of the advert networks is tried first when an advert is shown.
    bool m_bFirstNetwork = false;

    /// Shows a rewarded advert and runs `_act` on a later frame once its reward is earned (at once,
    /// without an advert, while the advert removal runs); an advert ended without reward runs
    /// nothing. Here: nothing, as no advert can be shown.
    virtual void Show_Ad(engine::Action<> /*_act*/) {}
};
