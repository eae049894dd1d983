/*
 * Flies one coin from its start point to a target and reports the arrival. Reset loads the values
 * and puts the coin away inactive, EffectStart places and shows it, and Update steers it frame by
 * frame until it is within ArriveDistance. Reset has to come first, since it supplies the target
 * and the callback. m_bStart marks a coin in flight: Update does nothing without it, and the
 * controller reads it to learn when the burst is over.
 */
#include "play/MoneyEffect.h"

#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"
#include "play/MoneyController.h"

namespace {

constexpr float PulseSeconds = 0.1f;
constexpr float SpreadSeconds = 1.0f;
constexpr float SpreadTurn = 0.001f;
const engine::Vector3 PulseScale(0.8f, 0.8f, 0.8f);

}  // namespace

void MoneyEffect::Prepare(const std::string& icon)
{
    // A coin still flying from an earlier burst is stopped here without running an arrival
    // callback.
    gameObject().setActive(false);
    m_bStart = false;
    if (engine::ui::Sprite* sprite = m_sprite.get()) {
        sprite->setAlpha(0.0f);
        sprite->setSpriteName(icon);
    }
}

void MoneyEffect::Reset(MoneyController& controller, engine::SceneObject* target, bool bRandomDirection, bool bRandomStart,
                        engine::Action<> actionEndPointEffect, bool bSpread, const std::string& icon, engine::Vector3 direction,
                        float speed, float homming, engine::Vector3 startPos, float alphaLen, engine::Vector4 randomArea)
{
    m_bSpread = bSpread;
    // Used only while spreading: each coin draws its own share of the speed, from 0.2 to 1, which
    // pulls the group apart.
    m_fRandomSpeed = VoUtil::RandomRange(0.2f, 1.0f);
    m_cMoneyController = engine::Ref<MoneyController>(&controller);
    m_actionEndPointEffect = std::move(actionEndPointEffect);
    Prepare(icon);
    m_vDirection = direction.normalized();
    m_fSpeed = speed;
    m_fHomming = homming;
    m_vStartPos = startPos;
    m_goTarget = engine::Ref<engine::SceneObject>(target);
    m_bRandomDirection = bRandomDirection;
    m_fAlphaLen = alphaLen;
    // The area holds an x range and a y range: (-1, 1, 0, 2) gives x from -1 to 1 and y from 0 to
    // 2. The result replaces startPos, and EffectStart applies it in the parent's local space.
    if (bRandomStart) {
        m_vStartPos = engine::Vector3(VoUtil::RandomRange(randomArea.x, randomArea.y), VoUtil::RandomRange(randomArea.z, randomArea.w), 0.0f);
    }
}

void MoneyEffect::Reset(MoneyController& controller, engine::SceneObject* target, engine::Action<> actionEndPointEffect, const std::string& icon)
{
    m_actionEndPointEffect = std::move(actionEndPointEffect);
    m_cMoneyController = engine::Ref<MoneyController>(&controller);
    m_goTarget = engine::Ref<engine::SceneObject>(target);
    Prepare(icon);
}

void MoneyEffect::EffectStart()
{
    m_fAccumTime = 0.0f;
    gameObject().setActive(true);
    m_bStart = true;
    transform().setLocalPosition(m_vStartPos);
    transform().setLocalRotation(engine::Quaternion());
    if (engine::ui::Sprite* sprite = m_sprite.get()) {
        sprite->setAlpha(1.0f);
    }
    // This replaces the direction given to Reset with a new one for each launch; unlike that one
    // it is not normalised here.
    if (m_bRandomDirection) {
        m_vDirection = engine::Vector3(VoUtil::RandomRange(-1.0f, 1.0f), VoUtil::RandomRange(-1.0f, 1.0f), 0.0f);
    }
}

void MoneyEffect::Start()
{
    m_fAccumTime = 0.0f;
}

void MoneyEffect::Update()
{
    engine::SceneObject* target = m_goTarget.get();
    if (!m_bStart || target == nullptr) {
        return;
    }
    m_fAccumTime += world().clock().deltaTime();
    const MoneyController* controller = m_cMoneyController.get();
    const float factor = controller != nullptr ? controller->GetSpeedRatio(m_fAccumTime) : 1.0f;
    const engine::Vector3 goal = target->transform().position();
    engine::Vector3 pos = transform().position();
    const float d = (goal - pos).magnitude();
    // Within one unit of the target the homing value grows every frame, by 0.6 at a distance of
    // 0.4.
    if (d < 1.0f) {
        m_fHomming += 1.0f - d;
    }
    float speed = m_fSpeed * factor;
    float turn = m_fHomming;
    // For the first second a spreading coin flies at its random share of the speed with almost no
    // homing; after that the full values apply.
    if (m_bSpread && m_fAccumTime <= SpreadSeconds) {
        speed *= m_fRandomSpeed;
        turn = SpreadTurn;
    }
    // One homing step per frame, whatever the frame's length.
    Single::Physics()->GuidedMissile(pos, m_vDirection, goal, turn, speed, engine::Vector3::zero(), false, true);
    transform().setPosition(pos);
    // Measured again because the step has moved pos.
    const float d2 = (goal - pos).magnitude();
    if (d2 < ArriveDistance) {
        m_bStart = false;
        if (m_actionEndPointEffect) {
            m_actionEndPointEffect();
        }
        target->transform().setLocalScale(engine::Vector3::one());
        // The delayed call holds a Ref and checks it, since the target may be gone by the time it
        // runs.
        const engine::Ref<engine::SceneObject> pulse(target);
        Single::Coroutine()->WaitTime(engine::Action<>([pulse] {
                                          if (engine::SceneObject* t = pulse.get()) {
                                              t->transform().setLocalScale(PulseScale);
                                          }
                                      }),
                                      PulseSeconds);
        gameObject().setActive(false);
        return;
    }
    // With m_fAlphaLen 2, a coin at distance 1.05 has alpha 0.5. Coins closer than ArriveDistance
    // have returned above, so alpha does not go negative, and a length of 0 never reaches the
    // division.
    if (d2 <= m_fAlphaLen) {
        if (engine::ui::Sprite* sprite = m_sprite.get()) {
            sprite->setAlpha((d2 - ArriveDistance) / m_fAlphaLen);
        }
    }
}
