#pragma once
// The part of a map scene's record that the framework reads.
//
// MapInfo lives in play/, above the framework; it derives from this class, so that power saving can
// hide and show the map's scenery without naming it.

#include "framework/Registered.h"

/// A loaded map scene's record as the framework sees it; registered when its object wakes.
class MapInfoBase : public RegisteredBase<MapInfoBase> {
public:
    /// Activates (true) or deactivates every object of the map's scenery list.
    virtual void ToggleObject(bool bVisible) = 0;
};
