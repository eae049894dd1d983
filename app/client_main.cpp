// The game client: creates the engine world with the game's start-up services, opens the window (or runs
// headless), loads the splash scene (sign-in, back-end log-in, account download) and runs the frame loop;
// the splash's progress shows in the log. A touch on the start screen loads the in-game scene and the
// account's chapter map (--start touches it as soon as it shows). --autoplay plays the road and visits
// every screen by touch; --fast runs headless with the clocks driven as fast as the machine goes.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "account/MainToSplash.h"
#include "app/Autoplay.h"
#include "app/RunReport.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/render/ClientWindow.h"
#include "framework/ErrorLogHookManager.h"
#include "framework/GameLayers.h"
#include "framework/RandomSource.h"
#include "framework/SoundManager.h"
#include "play/MainToIngame.h"
#include "play/MapInfo.h"
#include "services/Backend.h"
#include "services/Services.h"
#include "social/ChatNotice.h"
#include "shop/AdManager.h"
#include "social/OptionManager.h"
#ifdef GAME_DEV_OPTIONS
#include "devoptions/DevOptionsPanel.h"
#endif

namespace {

struct Arguments {
    engine::render::ClientOptions display;  // --headless, --screenshot FILE, --frames N
    bool help = false;
    /// --chat-console: the operator's chat console in place of the game.
    bool chatConsole = false;
    /// --start: touch the start screen as soon as it shows.
    bool autoStart = false;
    /// --dev-options: the developer options' panel over the game (builds with GAME_DEV_OPTIONS only).
    bool devOptions = false;
    /// --autoplay: the automatic player; the run ends the normal way when its script is done.
    bool autoplay = false;
    /// --frames N with --autoplay: the frame at which the automatic player ends its script early.
    int autoplayFrames = 0;
    /// --fast: headless, frames back to back until quit (or --frames), the wall clock moving with game time.
    bool fast = false;
    /// --seed N: the game's random source starts from N, so a run repeats.
    std::optional<std::uint32_t> seed;
    bool valid = true;
};

Arguments parseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            args.help = true;
        } else if (a == "--chat-console") {
            args.chatConsole = true;
        } else if (a == "--start") {
            args.autoStart = true;
        } else if (a == "--autoplay") {
            args.autoplay = true;
        } else if (a == "--fast") {
            args.fast = true;
        } else if (a == "--seed") {
            char* end = nullptr;
            const char* value = i + 1 < argc ? argv[++i] : "";
            const unsigned long seed = std::strtoul(value, &end, 10);
            args.valid = args.valid && *value != '\0' && *end == '\0';
            args.seed = static_cast<std::uint32_t>(seed);
#ifdef GAME_DEV_OPTIONS
        } else if (a == "--dev-options") {
            args.devOptions = true;
#endif
        } else if (!args.display.parse(argc, argv, i, args.valid)) {
            args.valid = false;
        }
    }
    if (args.fast) {
        args.display.headless = true;
        if (args.display.frames < 0) {
            args.display.frames = 0;
        }
    }
    if (args.autoplay) {
        args.autoplayFrames = std::max(args.display.frames, 0);
        // A picture is of frame N itself, the automatic player playing up to it.
        if (args.display.screenshot.empty()) {
            args.display.frames = 0;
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
        out << "usage: game_client [--headless] [--screenshot FILE] [--frames N] [--start] [--autoplay] [--fast]\n"
               "                   [--seed N] [--chat-console]\n"
               "  --chat-console     the operator's chat console (setting ChatOperatorKey) in place of the game\n"
               "  --start            touch the start screen as soon as it shows (loads the in-game scene)\n"
               "  --autoplay         play by touch: the road with auto-skill, boxes, guide quests and every\n"
               "                     screen once; quits when chapter 1 is cleared and the screens are visited,\n"
               "                     or at --frames N, once its last saves have reached the back-end\n"
               "  --fast             headless, frames back to back until quit (the wall clock follows game time)\n"
               "  --seed N           start the game's random source from N (a run that repeats)\n"
#ifdef GAME_DEV_OPTIONS
               "  --dev-options      the developer options' panel over the game\n"
#endif
               "  --frames N         run N frames, then exit (0: until quit; default 600 headless, until quit\n"
               "                     with --fast)\n"
            << engine::render::ClientOptions::Usage();
        return args.valid ? 0 : 2;
    }

    const auto started = std::chrono::steady_clock::now();
    engine::World world;
    // The generator's state belongs to the world, so it is seeded once the world stands.
    if (args.seed) {
        RandomSource::Seed(*args.seed);
    }
    services::Services::of(world);
    GameLayers::Register(world);
    // The map scenes and the hero, monster and scenery templates kept as files under assets/, each read
    // when first used: the start screen needs none of them.
    engine::SceneFile::RegisterAssetsOnDemand(world);
    engine::render::ClientWindow display(world, args.display);
    // Created once the first scene has loaded and woken, before anything in it starts.
    ErrorLogHookManager::InstallStartupHook(world);
    SoundManager::InstallStartupHook(world);
    OptionManager::InstallStartupHook(world);
    AdManager::InstallStartupHook(world);
#ifdef GAME_DEV_OPTIONS
    if (args.devOptions) {
        DevOptionsPanel::InstallStartupHook(world);
    }
#endif
    MainToSplash::RegisterScene(world);
    MainToIngame::RegisterScene(world);
    ChatNotice::RegisterScene(world);
    world.loadScene(args.chatConsole ? ChatNotice::SceneName : MainToSplash::SceneName);

    services::Backend& backend = services::Services::of(world).backend();
    // A seeded headless run takes each back-end answer at a frame that does not hang on thread timing.
    const bool lockstep = args.seed.has_value() && world.clock().mode() == engine::ClockMode::Manual;
    backend.setLockstep(lockstep);
    bool touchReported = false;
    bool mapReported = false;
    RunReport report(world);
    // The automatic player ends its own run, at --frames N after its last saves settled.
    Autoplay autoplay(world, report, args.autoplayFrames);
    const int frames = display.run([&](int frame) {
        // Headless frames outrun the back-end; each waits for the answers asked for so far, so a run
        // takes the same frames every time. In lock-step the next frame waits as it reads its input,
        // which leaves the back-end this frame's remaining work to overlap.
        if (world.clock().mode() == engine::ClockMode::Manual && !lockstep) {
            backend.waitForTransport();
        }
        const MainToSplash* splash = MainToSplash::Instance();
        if (!touchReported && splash != nullptr && splash->TouchToStartShown()) {
            touchReported = true;
            const auto elapsed = std::chrono::steady_clock::now() - started;
            std::cout << "game_client: touch to start after " << frame << " frames ("
                      << world.clock().time() << " s of game time), "
                      << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 1000.0
                      << " ms of wall-clock time\n";
            if (args.autoStart && !args.autoplay) {
                MainToSplash::Instance()->OnClick_Screen();
            }
        }
        report.afterFrame();
        if (args.autoplay) {
            autoplay.afterFrame(frame);
            if (autoplay.finished() && !world.quitRequested()) {
                world.quit();
            }
        }
        const MainToIngame* driver = MainToIngame::Instance();
        const MapInfo* map = MapInfo::Instance();
        if (!mapReported && driver != nullptr && map != nullptr && !driver->CallNextMap && driver->LoadingScene() != "" &&
            map->gameObject().scene() != nullptr && map->gameObject().scene()->name() == driver->LoadingScene()) {
            mapReported = true;
            std::cout << "game_client: in-game map " << driver->LoadingScene() << " loaded after " << frame
                      << " frames, party of " << driver->list_UsePc.size() << "\n";
        }
    });
    // The saves the quit sent reach the back-end before the program ends.
    backend.waitForTransport();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const double wallSeconds = std::chrono::duration<double>(elapsed).count();
    std::cout << "game_client: " << frames << " frames, " << world.clock().time() << " s of game time in " << wallSeconds
              << " s of wall-clock time, scene "
              << (world.activeScene() != nullptr ? world.activeScene()->name() : std::string("none")) << "\n";
    if (args.display.frameStats) {
        std::cout << "game_client: " << engine::render::FrameStatsLine(display.frameMilliseconds())
                  << (display.drawing() ? " (drawn)" : " (headless)") << "\n";
    }
    report.finish();
    std::cout << report.summary();
    if (args.autoplay) {
        std::cout << autoplay.summary() << report.sectionDigests();
    }
    return display.exitCode();
}
