/*
 * Registers one named operation that removes the component's own object from its world.
 */
#include "framework/GO_Control.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

GO_Control::GO_Control()
{
    addMethod("Destroy_GameObject", &GO_Control::Destroy_GameObject);
}

void GO_Control::Destroy_GameObject()
{
    world().destroy(gameObject());
}
