#pragma once
// One entry of the thrown-object pools.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/eWeapon.h"

/// A pooled thrown object and its kind.
struct ObjectInfo {
    /// The object; reads null once something else destroyed it.
    engine::Ref<engine::SceneObject> goObject;
    /// Its kind.
    ::eWeapon eWeapon = ::eWeapon::Arrow;
};
