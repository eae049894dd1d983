// VoUtil: the shared stopwatch and the profile times.

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

// One stopwatch and one profile start are shared by all callers, so overlapping measurements
// overwrite each other.
struct ProfileState {
    bool running = false;
    double startedAt = 0.0;
    double accumulated = 0.0;
    /// The smallest date stands for "no profile started".
    engine::DateTime startTime = engine::DateTime::MinValue;
    engine::TimeSpan durationTime = engine::TimeSpan(std::numeric_limits<std::int64_t>::min());
};

ProfileState& profile()
{
    static WorldStatic<ProfileState> shared;
    return shared.get();
}

// Works without a world too, by falling back to the steady clock. Both readings of one measurement
// must come from the same source, since the two clocks need not share a zero point.
double monotonicNow()
{
    if (engine::World* world = engine::World::currentOrNull()) {
        return world->clock().monotonicSeconds();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

engine::DateTime localNow()
{
    return engine::World::current().clock().now();
}

}  // namespace

// Starting again while running discards the time measured so far.
void VoUtil::StartStopWatch()
{
    ProfileState& p = profile();
    p.accumulated = 0.0;
    p.running = true;
    p.startedAt = monotonicNow();
}

// A second stop without a new start returns the same duration again. The factor turns seconds into
// ticks of 100 ns: 1.5 s gives 15,000,000.
engine::TimeSpan VoUtil::StopStopWatch()
{
    ProfileState& p = profile();
    if (p.running) {
        p.accumulated += monotonicNow() - p.startedAt;
        p.running = false;
    }
    return engine::TimeSpan(std::llround(p.accumulated * 1e7));
}

void VoUtil::ProfileStart()
{
    profile().startTime = localNow();
}

// Throws unless ProfileStart came first. The start time is kept, so repeated calls each measure
// from the same start.
std::string VoUtil::ProfileCurrent()
{
    ProfileState& p = profile();
    if (p.startTime == engine::DateTime::MinValue) {
        LogError("call profilestart first");
        throw std::logic_error("call profilestart first");
    }
    p.durationTime = localNow() - p.startTime;
    return "시작 : " + Format("{0:yyyy.MM.dd.HH.mm.ss}", p.startTime) + "\n현재 : " +
           Format("{0:yyyy.MM.dd.HH.mm.ss}", localNow()) + "\n걸린시간 : " + Format("{0}", p.durationTime);
}

// Puts the marker back, so ProfileCurrent throws until the next ProfileStart.
void VoUtil::ProfileFinish()
{
    profile().startTime = engine::DateTime::MinValue;
}
