/*
 * Maps draws from one Mersenne Twister, held per world, onto float, integer and double ranges. A
 * draw takes the front scripted position while any is queued, and the generator only after that;
 * both kinds raise the draw counter. With equal bounds RangeInt and RangeHalfOpen return without
 * drawing, whereas Range still uses up a draw, which matters when counting draws or writing a
 * script.
 */
#include "framework/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

#include "framework/WorldStatic.h"

namespace {

struct RandomState {
    std::mt19937 generator{std::random_device{}()};
    std::deque<double> script;
    std::int64_t draws = 0;
};

RandomState& state()
{
    static WorldStatic<RandomState> shared;
    return shared.get();
}

constexpr double kTop24 = 16777215.0;  // 2^24 - 1
constexpr double kSpan24 = 16777216.0;

// A position in [0, 1]: scripted, or 24 random bits (closed: both 0 and 1 possible).
double closedUnit()
{
    RandomState& s = state();
    ++s.draws;
    if (!s.script.empty()) {
        const double u = s.script.front();
        s.script.pop_front();
        // std::clamp would let a NaN through, so it is replaced by 0 first.
        return std::clamp(std::isnan(u) ? 0.0 : u, 0.0, 1.0);
    }
    // Dropping 8 of the 32 bits leaves 0 to 16777215; dividing by that top value is what makes 1
    // reachable.
    return static_cast<double>(s.generator() >> 8) / kTop24;
}

// A position in [0, 1): scripted (1 reads as the largest position below 1), or 24 random bits.
double halfOpenUnit()
{
    RandomState& s = state();
    ++s.draws;
    if (!s.script.empty()) {
        const double u = s.script.front();
        s.script.pop_front();
        return std::clamp(std::isnan(u) ? 0.0 : u, 0.0, kTop24 / kSpan24);
    }
    return static_cast<double>(s.generator() >> 8) / kSpan24;
}

}  // namespace

float RandomSource::Range(float min, float max)
{
    if (min > max) {
        std::swap(min, max);
    }
    const double u = closedUnit();
    // The ends are returned as given, because min + (max - min) can round to something other than
    // max.
    if (u <= 0.0) {
        return min;
    }
    if (u >= 1.0) {
        return max;
    }
    const float v = min + (max - min) * static_cast<float>(u);
    return std::clamp(v, min, max);
}

std::int64_t RandomSource::RangeInt(std::int64_t min, std::int64_t max)
{
    if (min == max) {
        return min;
    }
    if (min > max) {
        std::swap(min, max);
    }
    // Unsigned subtraction gives the right span even where the signed difference would overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    RandomState& s = state();
    std::uint64_t offset = 0;
    if (!s.script.empty()) {
        // A scripted 0.5 over [0, 10) gives offset 5. halfOpenUnit counts this draw itself, so
        // only the other branch raises the counter here.
        offset = static_cast<std::uint64_t>(std::floor(halfOpenUnit() * static_cast<double>(span)));
    } else {
        ++s.draws;
        // Scales by multiply and shift: a draw of 2^31 with span 10 gives 5. Capping the span at
        // 2^32 keeps the product within 64 bits.
        offset = (static_cast<std::uint64_t>(s.generator()) * std::min<std::uint64_t>(span, 1ull << 32)) >> 32;
    }
    offset = std::min(offset, span - 1);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + offset);
}

double RandomSource::RangeHalfOpen(double min, double max)
{
    if (min == max) {
        return min;
    }
    const double v = min + (max - min) * halfOpenUnit();
    // The product of a 24-bit position and a float-sized span stays below the span, but keep the
    // promise against any rounding.
    return v >= max && max > min ? std::nextafter(max, min) : v;
}

void RandomSource::Seed(std::uint32_t seed)
{
    // The draw counter is not reset, so it keeps running across a reseed.
    RandomState& s = state();
    s.generator.seed(seed);
    s.script.clear();
}

void RandomSource::Script(std::vector<double> positions)
{
    RandomState& s = state();
    // Replaces any positions still waiting instead of adding to them.
    s.script.assign(positions.begin(), positions.end());
}

std::int64_t RandomSource::DrawCount()
{
    return state().draws;
}
