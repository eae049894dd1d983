#pragma once
// The part of a map scene's record that the framework reads.
//
// MapInfo lives in play/, above the framework; it derives from this class, so that power saving can
// hide and show the map's scenery and combat can read the start points without naming it. Header-only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/WorldStatic.h"

/// A loaded map scene's record as the framework sees it; registered when its object wakes.
class MapInfoBase : public engine::Component {
public:
    /// The party's start point of each stage of the map (entry = zero-based stage); a side-mode map may
    /// hold fewer entries than the main road has stages.
    std::vector<engine::Ref<engine::SceneObject>> m_arrStartPoint;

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
