#pragma once
// One coin of the burst (a child of the MoneyController's clone).

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"

class MoneyController;

class MoneyEffect : public engine::Component {
public:
    /// Distance to the target at which a coin has arrived.
    static constexpr float ArriveDistance = 0.05f;

    engine::Ref<engine::SceneObject> m_goTarget;
    engine::Vector3 m_vDirection;
    bool m_bRandomDirection = false;
    float m_fSpeed = 0.0f;
    float m_fHomming = 0.0f;
    engine::Vector3 m_vStartPos;
    float m_fAlphaLen = 2.0f;
    bool m_bSpread = false;
    engine::Action<> m_actionEndPointEffect;
    engine::Ref<MoneyController> m_cMoneyController;
    engine::Ref<engine::ui::Sprite> m_sprite;
    float m_fAccumTime = 0.0f;
    float m_fRandomSpeed = 1.0f;
    bool m_bStart = false;

    /// Prepares the coin with the burst's motion values.
    void Reset(MoneyController& controller, engine::SceneObject* target, bool bRandomDirection, bool bRandomStart,
               engine::Action<> actionEndPointEffect, bool bSpread, const std::string& icon, engine::Vector3 direction, float speed,
               float homming, engine::Vector3 startPos, float alphaLen, engine::Vector4 randomArea);
    /// Prepares the coin keeping its own motion values.
    void Reset(MoneyController& controller, engine::SceneObject* target, engine::Action<> actionEndPointEffect, const std::string& icon);
    /// Launches the coin.
    void EffectStart();

    void Start() override;
    void Update() override;

private:
    void Prepare(const std::string& icon);
};
