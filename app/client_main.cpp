// The game client: creates the engine world with the game's start-up services, loads the splash scene
// (sign-in, back-end log-in, account download) and runs the frame loop headless; the splash's progress
// shows in the log.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "account/MainToSplash.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "framework/ErrorLogHookManager.h"
#include "framework/GameLayers.h"
#include "framework/SoundManager.h"
#include "services/Backend.h"
#include "services/Services.h"
#include "social/OptionManager.h"

namespace {

struct Arguments {
    int frames = 600;  // 10 s of game time at 60 frames per second; 0 runs until quit
    bool help = false;
    bool valid = true;
};

Arguments parseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            args.help = true;
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || n < 0 || n > 100000000) {
                args.valid = false;
            } else {
                args.frames = static_cast<int>(n);
            }
        } else {
            args.valid = false;
        }
    }
    return args;
}

}  // namespace

int main(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv);
    if (args.help || !args.valid) {
        // Asked for: on stdout; after a wrong option: on stderr.
        std::ostream& out = args.valid ? std::cout : std::cerr;
        out << "usage: game_client [--frames N]\n"
               "  --frames N   run N frames headless, then exit (0: until quit; default 600)\n";
        return args.valid ? 0 : 2;
    }

    const auto started = std::chrono::steady_clock::now();
    engine::World world;
    services::Services::of(world);
    GameLayers::Register(world);
    // The map scenes and the hero, monster and scenery templates kept as files under assets/.
    engine::SceneFile::RegisterAssets(world);
    // Created once the first scene has loaded and woken, before anything in it starts.
    ErrorLogHookManager::InstallStartupHook(world);
    SoundManager::InstallStartupHook(world);
    OptionManager::InstallStartupHook(world);
    MainToSplash::RegisterScene(world);
    world.loadScene(MainToSplash::SceneName);

    services::Backend& backend = services::Services::of(world).backend();
    bool touchReported = false;
    int frames = 0;
    while (!world.quitRequested() && (args.frames == 0 || frames < args.frames)) {
        world.step();
        ++frames;
        // Headless frames outrun the back-end; each waits for the answers asked for so far, so a run
        // takes the same frames every time.
        if (world.clock().mode() == engine::ClockMode::Manual) {
            backend.waitForTransport();
        }
        const MainToSplash* splash = MainToSplash::Instance();
        if (!touchReported && splash != nullptr && splash->TouchToStartShown()) {
            touchReported = true;
            const auto elapsed = std::chrono::steady_clock::now() - started;
            std::cout << "game_client: touch to start after " << frames << " frames ("
                      << world.clock().time() << " s of game time), "
                      << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 1000.0
                      << " ms of wall-clock time\n";
        }
    }
    std::cout << "game_client: " << frames << " frames, " << world.clock().time() << " s of game time, scene "
              << (world.activeScene() != nullptr ? world.activeScene()->name() : std::string("none")) << "\n";
    return 0;
}
