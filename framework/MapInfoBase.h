#pragma once
// The part of a map scene's record that the framework reads.
//
// MapInfo lives in play/, above the framework; it derives from this class, so that power saving can
// hide and show the map's scenery and combat can read the start points without naming it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Registered.h"

/// A loaded map scene's record as the framework sees it; registered when its object wakes.
class MapInfoBase : public RegisteredBase<MapInfoBase> {
public:
    /// The party's start point of each stage of the map (entry = zero-based stage); a side-mode map may
    /// hold fewer entries than the main road has stages.
    std::vector<engine::Ref<engine::SceneObject>> m_arrStartPoint;

    /// Activates (true) or deactivates every object of the map's scenery list.
    virtual void ToggleObject(bool bVisible) = 0;
};
