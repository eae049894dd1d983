#pragma once
// The part of a map scene's record that the framework reads.
//
// MapInfo lives in play/, above the framework; it derives from this class, so that power saving can
// hide and show the map's scenery without naming it. Header-only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

/// A loaded map scene's record as the framework sees it; registered when its object wakes.
class MapInfoBase : public engine::Component {
public:
    /// The registered record of the loaded map scene, or null (no map scene loaded).
    static MapInfoBase* Current() { return registered().get().get(); }

    /// Activates (true) or deactivates every object of the map's scenery list.
    virtual void ToggleObject(bool bVisible) = 0;

    /// Registers this record. A derived Awake must call this first.
    void Awake() override { registered().get() = engine::Ref<MapInfoBase>(this); }

private:
    static WorldStatic<engine::Ref<MapInfoBase>>& registered()
    {
        static WorldStatic<engine::Ref<MapInfoBase>> map;
        return map;
    }
};
