/*
 * Keeps frame time, fixed-step time and wall time, driven either by the system clocks or by hand.
 * beginFrame() advances the frame times once per frame; the caller then alternates fixedStepDue()
 * and takeFixedStep() until fixed time has caught up. Wall time is a base plus an offset, so it
 * can be shifted without touching frame time.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {

namespace {

int machineUtcOffsetMinutes()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

Clock::Clock(ClockMode mode) : mode_(mode), utcOffsetMinutes_(machineUtcOffsetMinutes())
{
    wallBaseMillis_ = realWallNow();
    realMonotonicOrigin_ = realMonotonicNow();
}

void Clock::setMode(ClockMode mode)
{
    if (mode == mode_) {
        return;
    }
    // Keep both clocks continuous across the switch.
    const double mono = monotonicSeconds();
    // Both readings depend on the mode, so they must be taken before mode_ changes.
    const std::int64_t wall = wallUtcMilliseconds();
    mode_ = mode;
    if (mode_ == ClockMode::RealTime) {
        realMonotonicOrigin_ = realMonotonicNow() - mono;
        wallOffsetMillis_ = static_cast<double>(wall - realWallNow());
    } else {
        virtualMonotonic_ = mono;
        wallBaseMillis_ = wall;
        // Cancels the virtual time already run: at 2 seconds the offset is -2000, so the wall
        // clock resumes exactly at its base.
        wallOffsetMillis_ = -virtualMonotonic_ * 1000.0;
    }
    // Manual frames do not update this, so without the reset the first real-time frame would count
    // all the time since the last real one.
    lastFrameMonotonic_ = mono;
}

void Clock::setTimeScale(float scale)
{
    // A negative scale becomes 0, so scaled time can pause but not run backwards.
    timeScale_ = std::max(0.0f, scale);
}

double Clock::realMonotonicNow() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::realWallNow() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::monotonicSeconds() const
{
    if (mode_ == ClockMode::Manual) {
        return virtualMonotonic_;
    }
    return realMonotonicNow() - realMonotonicOrigin_;
}

std::int64_t Clock::wallUtcMilliseconds() const
{
    if (mode_ == ClockMode::Manual) {
        return wallBaseMillis_ + static_cast<std::int64_t>(virtualMonotonic_ * 1000.0 + wallOffsetMillis_);
    }
    return realWallNow() + static_cast<std::int64_t>(wallOffsetMillis_);
}

DateTime Clock::utcNow() const
{
    return DateTime::FromUnixMilliseconds(wallUtcMilliseconds());
}

DateTime Clock::now() const
{
    return utcNow().ToLocalTime(utcOffsetMinutes_);
}

void Clock::setFrameLength(double seconds)
{
    // Zero and negative lengths are ignored and the previous length stays.
    if (seconds > 0.0) {
        frameLength_ = seconds;
    }
}

void Clock::advanceWallClock(double seconds)
{
    wallOffsetMillis_ += seconds * 1000.0;
}

void Clock::setWallClock(const DateTime& local)
{
    const std::int64_t target = local.ToUniversalTime(utcOffsetMinutes_).ToUnixMilliseconds();
    // Adds the gap between the target and the current reading, which works the same in both modes
    // and keeps the clock running from there.
    wallOffsetMillis_ += static_cast<double>(target - wallUtcMilliseconds());
}

void Clock::beginFrame()
{
    double delta = frameLength_;
    if (mode_ == ClockMode::Manual) {
        virtualMonotonic_ += frameLength_;
    } else {
        const double mono = monotonicSeconds();
        delta = std::max(0.0, mono - lastFrameMonotonic_);
        lastFrameMonotonic_ = mono;
    }
    ++frameCount_;
    unscaledDelta_ = delta;
    unscaledTime_ += delta;
    // Only scaled time is capped, and the cap applies before the scale. After a long stall
    // unscaledTime_ takes the full delta while time_ moves by at most MaxDeltaTime * timeScale_.
    deltaTime_ = std::min(delta, MaxDeltaTime) * timeScale_;
    time_ += deltaTime_;
}

bool Clock::fixedStepDue() const
{
    // A small tolerance keeps sums of frame lengths from missing a step by rounding.
    return fixedTime_ + FixedDeltaTime <= time_ + 1e-9;
}

void Clock::takeFixedStep()
{
    // Takes one step only, so a long frame needs several rounds. The remainder short of a full
    // step carries over to later frames.
    fixedTime_ += FixedDeltaTime;
}

}  // namespace engine
