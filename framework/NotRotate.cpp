/*
 * Cancels the parent's turn by writing world rotation in LateUpdate.
 */
#include "framework/NotRotate.h"

#include "engine/core/Transform.h"

void NotRotate::LateUpdate()
{
    transform().setRotation(engine::Quaternion::identity());
}
