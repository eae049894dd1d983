// The game client. Until the game's scenes exist it creates the engine world with the game's start-up
// services, loads an empty first scene and runs the frame loop in a window (headless without a display).

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/World.h"
#include "engine/render/ClientWindow.h"
#include "framework/ErrorLogHookManager.h"
#include "framework/GameLayers.h"
#include "framework/SoundManager.h"
#include "services/Services.h"
#include "social/OptionManager.h"

namespace {

struct Arguments {
    engine::render::ClientOptions display;  // --headless, --screenshot FILE, --frames N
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
        } else if (!args.display.parse(argc, argv, i, args.valid)) {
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
        std::cout << "usage: game_client [--headless] [--screenshot FILE] [--frames N]\n"
                     "  --frames N         run N frames, then exit (0: until quit; default 600 headless)\n"
                  << engine::render::ClientOptions::Usage();
        return args.valid ? 0 : 2;
    }

    engine::World world;
    services::Services::of(world);
    GameLayers::Register(world);
    engine::render::ClientWindow display(world, args.display);
    // Created once the first scene has loaded and woken, before anything in it starts.
    ErrorLogHookManager::InstallStartupHook(world);
    SoundManager::InstallStartupHook(world);
    OptionManager::InstallStartupHook(world);
    world.registerScene("Splash", [](engine::Scene&) {});
    world.loadScene("Splash");

    const int frames = display.run();
    std::cout << "game_client: " << frames << " frames, " << world.clock().time() << " s of game time, scene "
              << (world.activeScene() != nullptr ? world.activeScene()->name() : std::string("none")) << "\n";
    return display.exitCode();
}
