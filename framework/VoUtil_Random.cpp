// VoUtil: random draws on the shared generator (the template choices are in the header).

#include <algorithm>
#include <chrono>
#include <random>

#include "framework/VoUtil.h"

// Both bounds are included, and equal bounds return without taking a draw from the generator.
int VoUtil::RandomRange(int _iMin, int _iMax)
{
    if (_iMin == _iMax) {
        return _iMin;
    }
    // Both bounds can come; reversed bounds are read the same way.
    const std::int64_t low = std::min(_iMin, _iMax);
    const std::int64_t high = std::max(_iMin, _iMax);
    // RangeInt leaves out its upper bound, hence the + 1; in 64 bits this cannot overflow even for
    // the largest int. (1, 3) and (3, 1) both draw from 1, 2 and 3.
    return static_cast<int>(RandomSource::RangeInt(low, high + 1));
}

float VoUtil::RandomRange(float _fMin, float _fMax)
{
    if (_fMin == _fMax) {
        return _fMin;
    }
    return RandomSource::Range(_fMin, _fMax);
}

// True when the draw lies below p, so p = 0.3 is true about 30% of the time.
bool VoUtil::RandomTrue(float p)
{
    return RandomSource::Range(0.0f, 1.0f) < p;
}

// True with chance 1 - p: about 70% for p = 0.3. It takes its own draw, so it is not the opposite
// of an earlier RandomTrue result.
bool VoUtil::RandomFalse(float p)
{
    return RandomSource::Range(0.0f, 1.0f) < 1.0f - p;
}

engine::Vector3 VoUtil::RandomVector(float fMin, float fMax)
{
    return RandomVector(fMin, fMax, fMin, fMax, fMin, fMax);
}

// The axes are drawn in the order x, y, z, which fixes the result for a given generator state. An
// axis with equal bounds takes no draw.
engine::Vector3 VoUtil::RandomVector(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ)
{
    const float x = RandomRange(fMinX, fMaxX);
    const float y = RandomRange(fMinY, fMaxY);
    const float z = RandomRange(fMinZ, fMaxZ);
    return {x, y, z};
}

// x is drawn between minX and maxY, and y is passed through without a draw.
engine::Vector3 VoUtil::RandomVector_Exception_y(float minX, float maxY, float y, float minZ, float maxZ)
{
    const float x = RandomRange(minX, maxY);
    const float z = RandomRange(minZ, maxZ);
    return {x, y, z};
}

// Returns the indices 0 to _iCount - 1 in random order, each once; zero or a negative count gives
// an empty list. With three indices and a first position of 1, the result starts with 1 and {0, 2}
// remain. Erasing from the middle makes the cost grow with the square of the count.
std::vector<int> VoUtil::RandomIndex(int _iCount)
{
    std::vector<int> source;
    std::vector<int> result;
    for (int i = 0; i < _iCount; ++i) {
        source.push_back(i);
    }
    result.reserve(source.size());
    while (!source.empty()) {
        const auto position = static_cast<std::size_t>(RandomSource::RangeInt(0, static_cast<std::int64_t>(source.size())));
        result.push_back(source[position]);
        source.erase(source.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return result;
}

void VoUtil::TestRandomTrue()
{
    constexpr int kTotal = 1000;
    int trueCount = 0;
    for (int i = 0; i < kTotal; ++i) {
        if (RandomTrue(0.3f)) {
            ++trueCount;
        }
    }
    Log(Format("  RandomTrue({0}); result ratio [{1}], true count [{2}], total  count [{3}]", 0.3,
               static_cast<double>(trueCount) / kTotal, trueCount, kTotal));
}

// Uses a fresh generator on each call, so the sequence of RandomSource is not advanced. `count`
// must be at least 1, because 0 - 1 wraps to the largest size_t.
std::size_t VoUtil::detail::ClockSeededIndex(std::size_t count)
{
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<std::size_t> position(0, count - 1);
    return position(generator);
}
