/*
 * Keeps a list of keys sorted by time and interpolates between neighbours with cubic Hermite
 * weights. The constructor and addKey maintain the order, and Evaluate's binary search depends on
 * it. The JSON readers pass each key through readKey and build the curve through the sorting
 * constructor, so files may list keys in any order. FromAsset adds loading and logging on top.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys))
{
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // Giving both keys the slope of the line makes the cubic collapse to that line: (0, 0) to (2,
    // 10) gives slope 5. Equal times give slope 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value)
{
    // One key is enough, because Evaluate holds its value on both sides.
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float t) const
{
    if (keys_.empty()) {
        return 0.0f;
    }
    // These two end checks also guard the search below: for a time strictly between the first and
    // last key, both `hi` and `hi - 1` are valid keys.
    if (t <= keys_.front().time) {
        return keys_.front().value;
    }
    if (t >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key strictly after t; the segment is [hi - 1, hi].
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) {
        return k1.value;
    }
    // `s` is the position within the segment, 0 to 1. Tangents are slopes per unit of time, so
    // they are scaled by `dt` to match. With keys (0, 0) and (2, 10), both slopes 5 and t = 1, s
    // is 0.5 and the weights are 0.5, 0.125, 0.5 and -0.125, giving 0 + 1.25 + 5 - 1.25 = 5.
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::addKey(Keyframe key)
{
    // A key whose time is already present goes after its equals: adding time 1 to keys at 0, 1 and
    // 2 returns index 2. Indices of later keys move up by one.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float v, const Keyframe& k) { return v < k.time; });
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

namespace {

// A missing optional field counts as success and leaves `out` untouched, so the Keyframe default
// of 0 stands.
bool readNumber(const nlohmann::json& j, const char* key, float& out, bool required, std::string* error)
{
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required && error != nullptr) {
            *error = std::string("key without \"") + key + "\"";
        }
        return !required;
    }
    if (!it->is_number()) {
        if (error != nullptr) {
            *error = std::string("\"") + key + "\" is not a number";
        }
        return false;
    }
    out = it->get<float>();
    return true;
}

std::optional<Keyframe> readKey(const nlohmann::json& k, std::string* error)
{
    Keyframe key;
    if (k.is_array()) {
        // The upper limit also keeps the index within `fields`. A short array such as [0.5, 3]
        // sets time and value and leaves both tangents at 0.
        if (k.size() < 2 || k.size() > 4) {
            if (error != nullptr) {
                *error = "a key array needs 2 to 4 numbers";
            }
            return std::nullopt;
        }
        float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (size_t i = 0; i < k.size(); ++i) {
            if (!k[i].is_number()) {
                if (error != nullptr) {
                    *error = "a key array holds a value that is not a number";
                }
                return std::nullopt;
            }
            *fields[i] = k[i].get<float>();
        }
        return key;
    }
    if (!k.is_object()) {
        if (error != nullptr) {
            *error = "a key is neither an object nor an array";
        }
        return std::nullopt;
    }
    // Reading stops at the first failure, so `error` names the first bad field.
    if (!readNumber(k, "time", key.time, true, error) || !readNumber(k, "value", key.value, true, error) ||
        !readNumber(k, "inTangent", key.inTangent, false, error) ||
        !readNumber(k, "outTangent", key.outTangent, false, error)) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& j, std::string* error)
{
    const nlohmann::json* list = &j;
    if (j.is_object()) {
        const auto it = j.find("keys");
        if (it == j.end()) {
            if (error != nullptr) {
                *error = "curve without \"keys\"";
            }
            return std::nullopt;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        if (error != nullptr) {
            *error = "curve keys are not an array";
        }
        return std::nullopt;
    }
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (const auto& k : *list) {
        // One bad key rejects the whole curve.
        auto key = readKey(k, error);
        if (!key) {
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::FromAsset(World& world, std::string_view path)
{
    const auto text = world.resources().loadText(path);
    if (!text) {
        world.log().error("curve file not found: " + std::string(path));
        return {};
    }
    // Exceptions are turned off here, so bad text yields a discarded value. FromJson is then not
    // called and `why` keeps its initial "not JSON".
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    std::string why = "not JSON";
    auto curve = j.is_discarded() ? std::nullopt : FromJson(j, &why);
    if (!curve) {
        world.log().error("curve file " + std::string(path) + ": " + why);
        return {};
    }
    return *curve;
}

}  // namespace engine
