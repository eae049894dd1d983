#pragma once
// A thrown object's kind, speed and rotation (kept with the pools; nothing fills it yet).

#include "engine/core/Math.h"
#include "framework/eWeapon.h"

/// Kind, speed and rotation of a thrown object.
struct ThrowCrateInfo {
    eWeapon m_eWeapon = eWeapon::Arrow;
    /// Units per second.
    float m_fSpeed = 0.0f;
    engine::Quaternion m_qRotate;
};
