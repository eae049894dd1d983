#pragma once
// Every clock the engine and the game read: game time, unscaled time, the monotonic clock and the
// device's wall clock. A manual clock is driven by hand (tests, the headless runner); a real-time
// clock follows the machine's clocks (the window).

#include <cstdint>

#include "engine/core/DateTime.h"

namespace engine {

/// How the clock advances from frame to frame.
enum class ClockMode {
    Manual,    ///< every frame lasts frameLength() seconds; the wall clock moves only with frames and by hand
    RealTime,  ///< frames last as long as they take on the monotonic clock
};

/// The frame clocks of one world.
class Clock {
public:
    /// Longest frame delta the game sees, in seconds.
    static constexpr double MaxDeltaTime = 1.0 / 3.0;
    /// Length of one physics step in seconds of game time.
    static constexpr double FixedDeltaTime = 0.02;

    explicit Clock(ClockMode mode = ClockMode::Manual);

    ClockMode mode() const { return mode_; }
    /// Switches between manual and real-time driving.
    void setMode(ClockMode mode);

    /// Seconds of game time since the world started (scaled, stops at time scale 0).
    double time() const { return time_; }
    /// Seconds since the world started, unaffected by the time scale.
    double unscaledTime() const { return unscaledTime_; }
    /// Game time of this frame in seconds: the unscaled delta clamped to MaxDeltaTime, times the time scale.
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(FixedDeltaTime) : static_cast<float>(deltaTime_); }
    /// Unscaled length of this frame in seconds (not clamped).
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    /// Length of one physics step in seconds (0.02).
    float fixedDeltaTime() const { return static_cast<float>(FixedDeltaTime); }
    /// Game time at the current or last physics step, in seconds.
    double fixedTime() const { return fixedTime_; }
    /// Multiplier of game time. [Limit: >= 0; 0 stops physics steps and scaled waits, not frames]
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    /// Number of frames begun so far.
    std::int64_t frameCount() const { return frameCount_; }
    /// True while physics steps run (deltaTime() then reads the step length).
    bool inFixedStep() const { return inFixedStep_; }

    /// Seconds on the monotonic clock since the world started.
    double monotonicSeconds() const;
    /// The device's local wall clock with milliseconds.
    DateTime now() const;
    /// The wall clock in UTC.
    DateTime utcNow() const;
    /// Milliseconds since 1970-01-01 UTC on the wall clock.
    std::int64_t wallUtcMilliseconds() const;
    /// Offset of local time from UTC in minutes (from the machine's time zone unless set).
    int utcOffsetMinutes() const { return utcOffsetMinutes_; }
    void setUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }

    /// Manual mode: length of every frame in seconds. [Limit: > 0; default 1/60]
    double frameLength() const { return frameLength_; }
    void setFrameLength(double seconds);
    /// Moves the wall clock by `seconds` without a frame (a clock change, time spent away).
    void advanceWallClock(double seconds);
    /// Sets the wall clock to a local date-time.
    void setWallClock(const DateTime& local);

    /// Starts a frame: advances the clocks by this frame's length. Called by the world.
    void beginFrame();
    /// True while a physics step is due in this frame; each is taken with takeFixedStep().
    bool fixedStepDue() const;
    /// Advances fixed time by one step. Called by the world.
    void takeFixedStep();
    void setInFixedStep(bool inStep) { inFixedStep_ = inStep; }

private:
    double realMonotonicNow() const;
    std::int64_t realWallNow() const;

    ClockMode mode_;
    double frameLength_ = 1.0 / 60.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDelta_ = 0.0;
    double fixedTime_ = 0.0;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int utcOffsetMinutes_ = 0;

    // Manual mode: virtual clocks. Real-time mode: origins of the machine's clocks.
    double virtualMonotonic_ = 0.0;
    double wallOffsetMillis_ = 0.0;  // added to the base wall clock
    std::int64_t wallBaseMillis_ = 0;
    double realMonotonicOrigin_ = 0.0;
    double lastFrameMonotonic_ = 0.0;
};

}  // namespace engine
