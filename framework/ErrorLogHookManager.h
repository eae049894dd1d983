#pragma once
// A persistent listener of the engine's log-message event, made by a start-up hook.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
class World;
}

/// Listens to every log message while enabled; takes no action on them.
class ErrorLogHookManager : public engine::Component {
public:
    /// Registers the start-up hook that makes an object "ErrorLogHookManager" with this component once
    /// the first scene has loaded and woken, before anything starts.
    static void InstallStartupHook(engine::World& world);

    /// Receives one log message with its stack trace and kind. No action is taken.
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogKind type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int subscription_ = 0;
};
