#pragma once
// The part of the rewarded-advert service that the account layer sets.
//
// AdManager lives in shop/, above the account layer; it derives from this class, so that the version
// gate can choose the advert network tried first without naming it. Header-only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

/// The advert service as the account layer sees it; registered when it wakes on the splash scene.
class AdManagerBase : public engine::Component {
public:
    /// When true, the first of the advert networks is tried first when an advert is shown.
    bool m_bFirstNetwork = false;

    /// The registered advert service of the current world, or null (none woke yet).
    static AdManagerBase* Current() { return registered().get().get(); }

    /// Registers this service. A derived Awake must call this first.
    void Awake() override { registered().get() = engine::Ref<AdManagerBase>(this); }

private:
    static WorldStatic<engine::Ref<AdManagerBase>>& registered()
    {
        static WorldStatic<engine::Ref<AdManagerBase>> ads;
        return ads;
    }
};
