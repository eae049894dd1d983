/*
 * Exempts its own object from scene unloading as it wakes.
 */
#include "framework/LogManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void LogManager::Awake()
{
    world().dontDestroyOnLoad(gameObject());
}
