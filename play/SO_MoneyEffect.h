#pragma once
// The settings of one kind of coin burst, read as typed records from the data asset
// "data/MoneyEffect" (an array; the shop picks a record by its position).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

/// The burst's settings that the player copies from a record (all of it but the record's position).
struct MoneyEffectSettings {
    engine::Vector3 v3_Rotate;
    engine::Vector3 v3_Scale = engine::Vector3::one();
    int m_iCrateCount = 5;
    float m_fCrateGapTime = 0.1f;
    float m_fRotateTime = 1.0f;
    engine::Vector3 m_vDirection;
    bool m_bRandomDirection = false;
    float m_fSpeed = 0.0f;
    float m_fHomming = 0.0f;
    bool m_bCopyValue = true;
    float m_fAlphaLen = 0.0f;
    bool m_bRandomStartPoint = true;
    /// (x minimum, x maximum, y minimum, y maximum).
    engine::Vector4 m_vRandomArea;
    engine::AnimationCurve m_animCurve;
    float m_fCurveTime = 0.0f;
    int m_iOneCrateCount = 1;
    bool m_bSpread = false;
    std::string m_IconName = "status_icon_coin";
};

class SO_MoneyEffect : public MoneyEffectSettings {
public:
    static constexpr const char* AssetPath = "data/MoneyEffect";

    /// Not used by the effect.
    engine::Vector3 v3_Position;

    /// The record of a JSON object (missing fields keep their defaults); nothing, with a reason in
    /// `error`, when a field has the wrong kind.
    static std::optional<SO_MoneyEffect> FromJson(const nlohmann::json& j, std::string* error);
    /// Every record of the asset; empty with one error line when it is missing or malformed.
    static std::vector<SO_MoneyEffect> LoadAll(engine::World& world);
};
