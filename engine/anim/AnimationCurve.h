#pragma once
// Keyframed curves evaluated with cubic Hermite interpolation (arc profiles, speed ramps, clip poses).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

/// One key of a curve: a value at a time with the slopes on either side.
struct Keyframe {
    float time = 0.0f;        ///< position on the curve's time axis (seconds or a normalised 0..1, as the user reads it)
    float value = 0.0f;       ///< value at `time`
    float inTangent = 0.0f;   ///< slope arriving at the key (value per unit of time)
    float outTangent = 0.0f;  ///< slope leaving the key (value per unit of time)
};

/// A curve of keys. Between two keys it follows the Hermite cubic given by their values and tangents;
/// before the first key it holds the first value, after the last key the last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve of the given keys, sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), held outside. [Limit: t0 < t1]
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value `value` everywhere.
    static AnimationCurve Constant(float value);

    /// The curve's value at time t; 0 for a curve without keys.
    float Evaluate(float t) const;

    /// Adds a key in time order; returns its index.
    int addKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }

    /// A curve from JSON: an array of keys, or an object with a "keys" array. A key is an object
    /// {"time", "value", "inTangent", "outTangent"} (tangents default to 0) or an array [time, value, in, out].
    /// Nothing, with a reason in `error`, when malformed.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& j, std::string* error = nullptr);
    /// The curve of the asset file `path` (under assets/, e.g. "curves/MoneyDrop"); an empty curve and
    /// one error line when the file is missing or malformed.
    static AnimationCurve FromAsset(World& world, std::string_view path);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
