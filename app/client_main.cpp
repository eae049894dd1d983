// The game client. Until the game's scenes exist it creates the engine world with the game's start-up
// services, loads an empty first scene and runs the frame loop headless.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/World.h"
#include "framework/ErrorLogHookManager.h"
#include "framework/GameLayers.h"
#include "framework/SoundManager.h"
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

    engine::World world;
    services::Services::of(world);
    GameLayers::Register(world);
    // Created once the first scene has loaded and woken, before anything in it starts.
    ErrorLogHookManager::InstallStartupHook(world);
    SoundManager::InstallStartupHook(world);
    OptionManager::InstallStartupHook(world);
    world.registerScene("Splash", [](engine::Scene&) {});
    world.loadScene("Splash");

    int frames = 0;
    while (!world.quitRequested() && (args.frames == 0 || frames < args.frames)) {
        world.step();
        ++frames;
    }
    std::cout << "game_client: " << frames << " frames, " << world.clock().time() << " s of game time, scene "
              << (world.activeScene() != nullptr ? world.activeScene()->name() : std::string("none")) << "\n";
    return 0;
}
