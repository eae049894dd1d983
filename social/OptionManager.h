#pragma once
// The device options (sound, money effect, resolution, frame limit): read from the preference store
// and applied. Made by a start-up hook and kept for the whole run.

#include "framework/OptionManagerBase.h"

namespace engine {
class World;
}

/// The options keeper. Its fields live in OptionManagerBase, which the lower subsystems read.
class OptionManager : public OptionManagerBase {
public:
    /// The keeper of the current world, or null before the start-up hook made it.
    static OptionManager* Instance();
    /// Registers the start-up hook that makes an object "OptionManager" with this component once the
    /// first scene has loaded and woken, before anything starts.
    static void InstallStartupHook(engine::World& world);

    /// Reads all four options ("Option_Sound", "Option_MoneyEffect": on only when the stored int is 1,
    /// default 1; "Option_Resolution", default 1; "Option_Framelimit", default 60) and applies the sound,
    /// the resolution (factor x the start-up screen size, full screen) and the frame limit.
    void Set();
    /// Applies the sound option: listener volume 1 when on, 0 when off.
    void Set_Sound();

    /// Registers the keeper, keeps it across scene loads and runs Set.
    void Awake() override;
};
