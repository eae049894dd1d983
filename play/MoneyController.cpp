/*
 * Plays a coin burst with a pool of child coins. StartEffect stores the settings, target and
 * callbacks, then Click resets the whole pool and launches the first group. Update launches the
 * later groups at a fixed gap, and once the supply is used up it waits for the coins in
 * list_MoneyEffect to land before it runs the end callback. A new StartEffect takes over the same
 * coins, so two bursts cannot overlap.
 */
#include "play/MoneyController.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "play/MoneyEffect.h"

namespace {

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<MoneyController>();
    for (int i = 0; i < MoneyController::CoinCount; ++i) {
        engine::SceneObject& coin = world.createObject("Coin", &root);
        auto& sprite = coin.addComponent<engine::ui::Sprite>();
        auto& effect = coin.addComponent<MoneyEffect>();
        effect.m_sprite = engine::Ref<engine::ui::Sprite>(&sprite);
        coin.setActive(false);
    }
}

const engine::TemplateRegistration registration(MoneyController::Path, &build);

}  // namespace

void MoneyController::StartEffect(const SO_MoneyEffect& settinfinfo, engine::Vector3 startposition, engine::SceneObject* target,
                                  engine::Action<> actionEndEffect, engine::Action<> actionEndPointEffect)
{
    transform().setPosition(startposition);
    list_MoneyEffect.clear();
    // Click reads the settings, so they must be copied before it runs.
    Set_SettingInfo(settinfinfo);
    m_vStartPos = startposition;
    m_goTarget = engine::Ref<engine::SceneObject>(target);
    m_actionEndEffect = std::move(actionEndEffect);
    m_actionEndPointEffect = std::move(actionEndPointEffect);
    Click();
}

void MoneyController::Set_SettingInfo(const SO_MoneyEffect& s)
{
    transform().setEulerAngles(s.v3_Rotate);
    transform().setLocalScale(s.v3_Scale);
    // Assigning through the settings base leaves the burst's own state, such as m_iIndex and the
    // callbacks, untouched.
    static_cast<MoneyEffectSettings&>(*this) = s;
}

void MoneyController::Click()
{
    // The children are collected once and the list is reused by later bursts.
    if (m_arrEffect.empty()) {
        for (engine::Transform* child : transform().children()) {
            if (MoneyEffect* coin = child->gameObject().getComponent<MoneyEffect>()) {
                m_arrEffect.emplace_back(coin);
            }
        }
    }
    m_iIndex = 0;
    for (const engine::Ref<MoneyEffect>& ref : m_arrEffect) {
        MoneyEffect* coin = ref.get();
        if (coin == nullptr) {
            continue;
        }
        if (m_bCopyValue) {
            coin->Reset(*this, m_goTarget.get(), m_bRandomDirection, m_bRandomStartPoint, m_actionEndPointEffect, m_bSpread, m_IconName,
                        m_vDirection, m_fSpeed, m_fHomming, m_vStartPos, m_fAlphaLen, m_vRandomArea);
        } else {
            coin->Reset(*this, m_goTarget.get(), m_actionEndPointEffect, m_IconName);
        }
    }
    // With groups of 3, a total of 10 and a pool of 20, 3 coins leave here and Update sends 3, 3
    // and 1. The pool size is a limit too, so a larger m_iCrateCount cannot index past the list.
    const int first = std::min({m_iOneCrateCount, m_iCrateCount, static_cast<int>(m_arrEffect.size())});
    for (; m_iIndex < first; ++m_iIndex) {
        if (MoneyEffect* coin = m_arrEffect[static_cast<std::size_t>(m_iIndex)].get()) {
            coin->EffectStart();
        }
    }
    m_bMakeEnd = false;
    m_bStart = true;
    m_fAccumTime = m_fCrateGapTime;
}

float MoneyController::GetSpeedRatio(float fTime) const
{
    // With m_fCurveTime 2, a flight time of 0.5 reads the curve at 0.25, and from 2 seconds on it
    // is read at 1. A curve time of zero or less reads the end at once and avoids the division.
    const float t = m_fCurveTime > 0.0f ? std::clamp(fTime / m_fCurveTime, 0.0f, 1.0f) : 1.0f;
    return m_animCurve.empty() ? 1.0f : m_animCurve.Evaluate(t);
}

void MoneyController::Update()
{
    if (m_bStart) {
        m_fAccumTime -= world().clock().deltaTime();
        if (m_fAccumTime <= 0.0f) {
            // The gap restarts in full and any overshoot is dropped, so a long frame still
            // launches at most one group.
            m_fAccumTime = m_fCrateGapTime;
            for (int i = 0; i < m_iOneCrateCount; ++i) {
                if (m_iIndex < m_iCrateCount && m_iIndex < static_cast<int>(m_arrEffect.size())) {
                    const engine::Ref<MoneyEffect>& coin = m_arrEffect[static_cast<std::size_t>(m_iIndex)];
                    list_MoneyEffect.push_back(coin);
                    if (MoneyEffect* c = coin.get()) {
                        c->EffectStart();
                    }
                } else {
                    // If the last group was full, the end is noticed only here, one gap later.
                    m_bStart = false;
                    m_bMakeEnd = true;
                }
                ++m_iIndex;
            }
        }
    }
    if (m_bMakeEnd) {
        // A coin that no longer exists counts as landed.
        const bool flying = std::any_of(list_MoneyEffect.begin(), list_MoneyEffect.end(), [](const engine::Ref<MoneyEffect>& c) {
            const MoneyEffect* coin = c.get();
            return coin != nullptr && coin->m_bStart;
        });
        if (!flying) {
            m_bMakeEnd = false;
            if (m_actionEndEffect) {
                m_actionEndEffect();
            }
        }
    }
}
