#pragma once
// What a hero's damage intake calls of the shield ring around it.
//
// CircleMove (the ring of orbiting objects) lives with the monster runtime, above the hero; it derives
// from this class so that a hero can hold a ring and spend its orbs without naming it. Header-only.

#include "engine/core/Component.h"

/// A ring of objects around a body, as the hero's damage intake sees it.
class CircleMoveBase : public engine::Component {
public:
    /// Switches off the first active object of the ring: true; false when none is active (the ring
    /// is used up).
    virtual bool DelObject() { return false; }
};
