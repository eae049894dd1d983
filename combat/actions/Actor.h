#pragma once
// The base of every combat body (heroes, monsters, projectiles, traps).
//
// Header-only for now: the framework (a lower layer) reads these members, so they stay inline until
// the actor framework gives the class a library of its own.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

/// A combat body. Grows with the actor framework.
class Actor : public engine::Component {
public:
    /// The body's world position, or its local position when `bLocal` is true.
    engine::Vector3 GetPosition(bool bLocal) const
    {
        return bLocal ? transform().localPosition() : transform().position();
    }
};
