/*
 * Reads the display arguments, opens the display they ask for and steps the world until a frame
 * limit or a quit request ends the loop. The options filled by parse() decide the path: the
 * constructor opens the GameWindow or skips it, and run() picks the frame limit, the pacing and
 * the final picture from the same options. Step times gathered during run() stay in the object in
 * frame order, ready for FrameStatsLine(), and the exit code is settled at the end of run().
 */
#include "engine/render/ClientWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/render/GameWindow.h"

namespace engine::render {

namespace {

constexpr int HeadlessFrames = 600;  // 10 s of game time at 60 frames per second
constexpr int ScreenshotFrames = 1;

}  // namespace

const char* ClientOptions::Usage()
{
    return "  --headless         run without a window (also when no display is present)\n"
           "  --screenshot FILE  draw off screen and write the last frame as a PNG, then exit\n"
           "  --frame-stats      print the mean, 95th percentile and longest frame time at the end\n";
}

bool ClientOptions::parse(int argc, char** argv, int& i, bool& valid)
{
    const std::string a = argv[i];
    if (a == "--headless") {
        headless = true;
        return true;
    }
    if (a == "--frame-stats") {
        frameStats = true;
        return true;
    }
    if (a == "--screenshot") {
        // An empty file name is refused because an empty path means "no screenshot" everywhere
        // else.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            valid = false;
        } else {
            screenshot = argv[++i];
        }
        return true;
    }
    if (a == "--frames") {
        char* end = nullptr;
        const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
        // `end` stops at the first character outside the number, so "12x" is refused. The upper
        // bound keeps the cast to int in range.
        if (i + 1 >= argc || end == nullptr || *end != '\0' || n < 0 || n > 100000000) {
            valid = false;
        } else {
            frames = static_cast<int>(n);
        }
        ++i;
        return true;
    }
    return false;
}

ClientWindow::ClientWindow(World& world, ClientOptions options) : world_(world), options_(std::move(options))
{
    // A screenshot wins over "--headless", since it needs a renderer but no display.
    if (options_.headless && options_.screenshot.empty()) {
        return;
    }
    WindowSettings settings = WindowSettings::FromSettings(world_.settings());
    settings.offscreen = !options_.screenshot.empty();
    drawing_ = world_.system<GameWindow>().open(settings);
    if (drawing_ && !settings.offscreen) {
        world_.clock().setMode(ClockMode::RealTime);
    }
}

int ClientWindow::run(const std::function<void(int frames)>& afterFrame)
{
    const bool screenshot = !options_.screenshot.empty();
    int limit = options_.frames;
    if (limit < 0) {
        // From here on a limit of 0 means no limit: only a quit request ends the loop.
        limit = screenshot ? ScreenshotFrames : (drawing_ ? 0 : HeadlessFrames);
    }
    if (screenshot && limit == 0) {
        limit = ScreenshotFrames;  // "until quit" has no last frame to picture
    }
    GameWindow* window = drawing_ ? &world_.system<GameWindow>() : nullptr;
    int frames = 0;
    frameMilliseconds_.clear();
    while (!world_.quitRequested() && (limit == 0 || frames < limit)) {
        const auto begun = std::chrono::steady_clock::now();
        world_.step();
        // The time is taken before the callback and the pacing wait, so neither counts towards the
        // frame.
        if (options_.frameStats) {
            frameMilliseconds_.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        }
        ++frames;
        if (afterFrame) {
            afterFrame(frames);
        }
        if (window != nullptr && !screenshot) {
            window->paceFrame();
        }
    }
    if (screenshot) {
        // The window is null when the display did not open, which then counts as a picture not
        // written.
        const bool written = window != nullptr && window->snapshot().savePng(options_.screenshot);
        if (!written) {
            world_.log().error("screenshot: " + options_.screenshot.string() + " was not written");
        }
        exitCode_ = written ? 0 : 1;
    }
    return frames;
}

std::string FrameStatsLine(std::vector<double> milliseconds)
{
    if (milliseconds.empty()) {
        return "frame time: no frames";
    }
    const std::size_t n = milliseconds.size();
    double sum = 0.0;
    for (const double m : milliseconds) {
        sum += m;
    }
    // The nearest-rank percentile: the smallest time that 95 % of the frames do not exceed.
    const std::size_t rank = (n * 95 + 99) / 100;
    // The vector is a by-value copy, so sorting it leaves the caller's frame order alone. Ranks
    // count from 1: 600 frames give rank 570 and index 569, and a single frame gives rank 1 and
    // index 0.
    std::sort(milliseconds.begin(), milliseconds.end());
    char line[160];
    std::snprintf(line, sizeof line, "frame time over %zu frames: mean %.3f ms, 95th percentile %.3f ms, longest %.3f ms",
                  n, sum / static_cast<double>(n), milliseconds[rank - 1], milliseconds.back());
    return line;
}

}  // namespace engine::render
