#include "framework/SceneLoadManager.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/FadeInOut.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<SceneLoadManager>>& instance()
{
    static WorldStatic<engine::Ref<SceneLoadManager>> ins;
    return ins;
}

}  // namespace

SceneLoadManager* SceneLoadManager::Instance()
{
    return instance().get().get();
}

void SceneLoadManager::Awake()
{
    instance().get() = engine::Ref<SceneLoadManager>(this);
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
    co_await engine::WaitNextFrame{};
    const std::string name(EnumToName(_s).value_or("Splash"));
    world().loadSceneAsync(name, engine::LoadSceneMode::Single);
}
