/*
 * Gives each test a world with a hand-driven clock on a temporary folder of its own, and turns
 * requests for physics steps or seconds into whole frames. The folder member is declared before
 * the world, so it exists when the world's options are built and is removed after the world has
 * gone.
 */
#include "engine/testing/WorldTest.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace engine::testing {

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

WorldOptions testWorldOptions(const std::filesystem::path& dataFolder)
{
    WorldOptions options;
    options.dataFolder = dataFolder;
    options.clockMode = ClockMode::Manual;
    options.logToStderr = false;
    options.captureLog = true;
    return options;
}

WorldTest::WorldTest() : world_(std::make_unique<World>(testWorldOptions(dataFolder_.path())))
{
}

WorldTest::~WorldTest() = default;

void WorldTest::restartWorld()
{
    // The old world goes first, so two worlds never share the data folder.
    world_.reset();
    world_ = std::make_unique<World>(testWorldOptions(dataFolder_.path()));
}

void WorldTest::stepPhysics(int n)
{
    // The 1e-9 keeps rounding in the summed time from costing an extra frame; `guard` ends the
    // loop if fixed time stands still.
    const double target = world_->clock().fixedTime() + n * Clock::FixedDeltaTime - 1e-9;
    for (int guard = 0; guard < 100000 && world_->clock().fixedTime() < target; ++guard) {
        world_->step();
    }
}

void WorldTest::stepSeconds(double seconds)
{
    // With frames of 1/60 s, 0.05 s runs 3 frames and 0.051 s runs 4.
    const int frames = static_cast<int>(std::ceil(seconds / world_->clock().frameLength() - 1e-9));
    world_->stepFrames(frames);
}

std::vector<std::string> WorldTest::logLines(LogKind kind) const
{
    std::vector<std::string> out;
    for (const auto& line : world_->log().lines()) {
        if (line.kind == kind) {
            out.push_back(line.text);
        }
    }
    return out;
}

}  // namespace engine::testing
