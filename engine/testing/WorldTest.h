#pragma once
// Test helpers: a fresh world per test with hand-driven clocks and captured log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::testing {

/// A temporary folder removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Options for a test world: a data folder of its own, quiet and captured log.
WorldOptions testWorldOptions(const std::filesystem::path& dataFolder);

/// Fixture: a fresh world per test (manual clock, frames of 1/60 s, log captured and kept off stderr).
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    World& world() { return *world_; }
    /// Makes a new world on the same data folder (a restart of the game).
    void restartWorld();

    /// Runs n frames.
    void stepFrames(int n = 1) { world_->stepFrames(n); }
    /// Runs frames until n more physics steps have run. [Limit: time scale > 0]
    void stepPhysics(int n = 1);
    /// Runs frames for `seconds` of unscaled time (rounded up to whole frames).
    void stepSeconds(double seconds);
    /// Moves the wall clock without a frame.
    void advanceWallClock(double seconds) { world_->clock().advanceWallClock(seconds); }
    void setTimeScale(float scale) { world_->clock().setTimeScale(scale); }

    /// Log lines of a kind captured so far.
    std::vector<std::string> logLines(LogKind kind) const;
    /// Captured error lines.
    std::vector<std::string> errorLines() const { return logLines(LogKind::Error); }
    void clearLog() { world_->log().clearCaptured(); }

    TempFolder dataFolder_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
