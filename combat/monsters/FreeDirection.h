#pragma once
// The search for a free heading that the charge and the wander start with.

#include "engine/core/Math.h"

namespace FreeDirection {

/// The first heading, from d, whose probe point (from + heading x fLen) a 0.05 body cast reaches
/// freely; each refused heading turns about the vertical by 5 degrees more than the turn before (5,
/// 10, 15 ... 365), 73 tries in all. When every try fails, the heading after the last turn.
engine::Vector3 Search(engine::Vector3 from, engine::Vector3 d, float fLen);

}  // namespace FreeDirection
