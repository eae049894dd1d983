#include "framework/ErrorLogHookManager.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void ErrorLogHookManager::InstallStartupHook(engine::World& world)
{
    world.addStartupHook([&world] { world.createObject("ErrorLogHookManager").addComponent<ErrorLogHookManager>(); });
}

void ErrorLogHookManager::HandleLog(const std::string& /*logString*/, const std::string& /*stackTrace*/,
                                    engine::LogKind /*type*/)
{
}

void ErrorLogHookManager::Awake()
{
    world().dontDestroyOnLoad(gameObject());
}

void ErrorLogHookManager::OnEnable()
{
    // The log delivers on the main thread, the only one that may read the handle; it reads null for a
    // line whose delivery began before the object went.
    const engine::Ref<ErrorLogHookManager> self(this);
    subscription_ = world().log().subscribe(
        [self](const std::string& text, const std::string& stackTrace, engine::LogKind kind) {
            if (ErrorLogHookManager* hook = self.get()) {
                hook->HandleLog(text, stackTrace, kind);
            }
        });
}

void ErrorLogHookManager::OnDisable()
{
    if (subscription_ != 0) {
        world().log().unsubscribe(subscription_);
        subscription_ = 0;
    }
}
