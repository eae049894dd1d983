/*
 * Switches scenes in a routine started on this component: raise the fade cover, let a frame pass,
 * then start the asynchronous load.
 */
#include "framework/SceneLoadManager.h"

#include <string>

#include "engine/core/World.h"
#include "framework/FadeInOut.h"
#include "framework/Registered.h"

SceneLoadManager* SceneLoadManager::Instance()
{
    return Registered<SceneLoadManager>::get();
}

void SceneLoadManager::Awake()
{
    Registered<SceneLoadManager>::set(this);
}

void SceneLoadManager::LoadScene(eScene _s)
{
    startRoutine(loadRoutine(_s));
}

engine::Routine SceneLoadManager::loadRoutine(eScene _s)
{
    if (FadeInOut* cover = FadeInOut::Instance()) {
        cover->Set();
    }
    // Gives the cover a frame to appear before loading begins.
    co_await engine::WaitNextFrame{};
    // A value without a name loads "Splash".
    const std::string name(EnumToName(_s).value_or("Splash"));
    world().loadSceneAsync(name, engine::LoadSceneMode::Single);
}
