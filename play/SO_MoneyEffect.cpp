/*
 * Turns the JSON text of the money effect asset into typed records, forgiving about absent fields
 * but strict about the kind of those present. LoadAll parses the array and hands its items to
 * FromJson, where the member's type picks the Read overload and so the check. A refused value
 * travels up as false, then as an empty optional with a reason. One bad record empties the whole
 * list, so a record's position never shifts for those who pick by index.
 */
#include "play/SO_MoneyEffect.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace {

using nlohmann::json;

/// Reads member `key` into `out` when it is there; false when it is there with a kind `ok` refuses.
template <class T, class Ok>
bool ReadScalar(const json& j, const char* key, T& out, Ok ok)
{
    // An absent key counts as success and leaves `out` alone, which is how defaults survive. A key
    // that is present with null is refused.
    if (!j.contains(key)) {
        return true;
    }
    if (!ok(j[key])) {
        return false;
    }
    out = j[key].get<T>();
    return true;
}

bool Read(const json& j, const char* key, float& out)
{
    // Whole numbers are accepted for a float, so both 1 and 1.0 are fine.
    return ReadScalar(j, key, out, [](const json& v) { return v.is_number(); });
}

bool Read(const json& j, const char* key, int& out)
{
    // Stricter than the float overload: 5 is accepted, 5.0 is refused.
    return ReadScalar(j, key, out, [](const json& v) { return v.is_number_integer(); });
}

bool Read(const json& j, const char* key, bool& out)
{
    return ReadScalar(j, key, out, [](const json& v) { return v.is_boolean(); });
}

bool Read(const json& j, const char* key, std::string& out)
{
    return ReadScalar(j, key, out, [](const json& v) { return v.is_string(); });
}

/// Reads `n` numbers of an array into `out`.
bool ReadNumbers(const json& j, const char* key, float* out, std::size_t n)
{
    if (!j.contains(key)) {
        return true;
    }
    const json& a = j[key];
    // The length must match exactly; a shorter or longer array is refused, not padded or cut.
    if (!a.is_array() || a.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!a[i].is_number()) {
            return false;
        }
        // Earlier elements are already written when a later one is refused, so callers pass a
        // scratch array and copy it only on success.
        out[i] = a[i].get<float>();
    }
    return true;
}

bool Read(const json& j, const char* key, engine::Vector3& out)
{
    // Starting from the current value means an absent key writes the default back unchanged.
    float v[3] = {out.x, out.y, out.z};
    if (!ReadNumbers(j, key, v, 3)) {
        return false;
    }
    out = engine::Vector3(v[0], v[1], v[2]);
    return true;
}

bool Read(const json& j, const char* key, engine::Vector4& out)
{
    float v[4] = {out.x, out.y, out.z, out.w};
    if (!ReadNumbers(j, key, v, 4)) {
        return false;
    }
    out = engine::Vector4{v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

std::optional<SO_MoneyEffect> SO_MoneyEffect::FromJson(const nlohmann::json& j, std::string* error)
{
    const auto fail = [error](const char* key) -> std::optional<SO_MoneyEffect> {
        if (error != nullptr) {
            *error = std::string("field \"") + key + "\" has the wrong kind";
        }
        return std::nullopt;
    };
    if (!j.is_object()) {
        if (error != nullptr) {
            *error = "a record is not an object";
        }
        return std::nullopt;
    }
    SO_MoneyEffect r;
// The member's name doubles as its JSON key, so renaming a member changes the asset format. The
// first field refused leaves FromJson at once.
#define MONEY_FIELD(name)          \
    if (!Read(j, #name, r.name)) { \
        return fail(#name);        \
    }
    MONEY_FIELD(v3_Position)
    MONEY_FIELD(v3_Rotate)
    MONEY_FIELD(v3_Scale)
    MONEY_FIELD(m_iCrateCount)
    MONEY_FIELD(m_fCrateGapTime)
    MONEY_FIELD(m_fRotateTime)
    MONEY_FIELD(m_vDirection)
    MONEY_FIELD(m_bRandomDirection)
    MONEY_FIELD(m_fSpeed)
    MONEY_FIELD(m_fHomming)
    MONEY_FIELD(m_bCopyValue)
    MONEY_FIELD(m_fAlphaLen)
    MONEY_FIELD(m_bRandomStartPoint)
    MONEY_FIELD(m_vRandomArea)
    MONEY_FIELD(m_fCurveTime)
    MONEY_FIELD(m_iOneCrateCount)
    MONEY_FIELD(m_bSpread)
    MONEY_FIELD(m_IconName)
#undef MONEY_FIELD
    if (j.contains("m_animCurve")) {
        // The curve has its own parser and so stays outside the macro. Without the key the record
        // keeps its default curve.
        std::string why;
        auto curve = engine::AnimationCurve::FromJson(j["m_animCurve"], &why);
        if (!curve) {
            return fail("m_animCurve");
        }
        r.m_animCurve = std::move(*curve);
    }
    return r;
}

std::vector<SO_MoneyEffect> SO_MoneyEffect::LoadAll(engine::World& world)
{
    const auto text = world.resources().loadText(AssetPath);
    if (!text) {
        world.log().error(std::string("money effect records not found: ") + AssetPath);
        return {};
    }
    // Exceptions are switched off: broken text gives a discarded value, which is not an array and
    // so ends in the error below with the initial reason.
    const json j = json::parse(*text, nullptr, false);
    std::vector<SO_MoneyEffect> records;
    std::string why = "not a JSON array";
    if (j.is_array()) {
        for (const json& item : j) {
            auto record = FromJson(item, &why);
            if (!record) {
                records.clear();
                break;
            }
            records.push_back(std::move(*record));
        }
        // The sizes match only when no item was refused: a bad second item out of three leaves 0
        // against 3. An empty array matches as 0 against 0 and returns an empty list without an
        // error.
        if (records.size() == j.size()) {
            return records;
        }
    }
    world.log().error(std::string("money effect records ") + AssetPath + ": " + why);
    return {};
}
