#pragma once
// The game's one shared random generator.

#include <cstdint>
#include <vector>

/// The shared generator behind every random draw of the game (VoUtil's random helpers and direct
/// callers). The game never seeds it: each world starts from a random seed. Tests can seed it, or
/// script the next draws. State is kept per engine world. Main thread only.
class RandomSource {
public:
    /// A float over the closed range [min, max], both ends possible (bounds swapped when min > max).
    static float Range(float min, float max);
    /// An integer over the half-open range [min, max): max never comes; min when they are equal
    /// (bounds swapped when min > max). [Limit: max - min <= 2^32]
    static std::int64_t RangeInt(std::int64_t min, std::int64_t max);
    /// A number over the half-open range [min, max): max never comes; min when they are equal.
    static double RangeHalfOpen(double min, double max);

    /// Restarts the generator from `seed`: the same seed gives the same sequence. Drops a script.
    static void Seed(std::uint32_t seed);
    /// The next draws take these positions in their range, in order (0 the low end, 1 the high end;
    /// a half-open or integer draw given 1 takes its last possible value); then the generator goes on.
    static void Script(std::vector<double> positions);
    /// Number of draws taken in this world so far (scripted ones included).
    static std::int64_t DrawCount();
};
