#pragma once
// The game client's display: its window arguments, the window or off-screen picture, and the frame loop.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::render {

/// The display arguments of the client program.
struct ClientOptions {
    /// No window, even where a display exists ("--headless").
    bool headless = false;
    /// "--screenshot FILE": draw off screen with the software renderer and write the last frame as a PNG.
    std::filesystem::path screenshot;
    /// "--frames N": frames to run. [-1: 600 headless, 1 for a screenshot, until quit in a window]
    int frames = -1;
    /// "--frame-stats": time every frame (its step, drawing included, without the wait for the next
    /// one) and print the mean, 95th percentile and longest at the end.
    bool frameStats = false;

    /// Usage lines of these arguments.
    static const char* Usage();
    /// Takes the argument at argv[i] when it is one of these (moving i past its value). Returns false for
    /// any other argument; sets `valid` false for one of these with a bad or missing value.
    bool parse(int argc, char** argv, int& i, bool& valid);
};

/// Opens the display the options ask for and runs the frame loop of a world.
///
/// Windowed (the default): a real window when a display is present, a real-time clock, paced by vsync or
/// by the options' frame limit. Headless ("--headless", or when the window cannot open: one log line):
/// the world's clock as it is, frames back to back. Screenshot: the software renderer off screen, the
/// world's clock as it is (deterministic), the PNG written after the last frame.
class ClientWindow {
public:
    /// Opens the display now, so that the screen size is known before the first scene loads.
    ClientWindow(World& world, ClientOptions options);

    /// True when frames are drawn (a window or the off-screen picture).
    bool drawing() const { return drawing_; }
    /// Runs frames until the count is reached or the world quits; returns the number of frames run.
    /// `afterFrame`, when given, is called after each frame with the number of frames run so far.
    int run(const std::function<void(int frames)>& afterFrame = {});
    /// The program's exit status after run(): 0, or 1 when a screenshot was asked for and not written.
    int exitCode() const { return exitCode_; }
    /// With "--frame-stats", after run(): the frames' times in milliseconds, in order.
    const std::vector<double>& frameMilliseconds() const { return frameMilliseconds_; }

private:
    World& world_;
    ClientOptions options_;
    bool drawing_ = false;
    int exitCode_ = 0;
    std::vector<double> frameMilliseconds_;
};

/// The mean, 95th percentile and longest of frame times (milliseconds), as one line:
/// "frame time over N frames: mean M ms, 95th percentile P ms, longest L ms"; "no frames" for none.
std::string FrameStatsLine(std::vector<double> milliseconds);

}  // namespace engine::render
