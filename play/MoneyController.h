#pragma once
// The coin burst: a set of coins leaves a start point a few at a time, curves to a target widget and
// makes it pulse; each arrival runs one callback and the end of the burst another. The coins are the
// children of the one clone of "UI/Prefab/MoneyEffect/MoneyEffect" and serve every burst.

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "play/SO_MoneyEffect.h"

class MoneyEffect;

/// The burst player; its settings are a copy of the record's.
class MoneyController : public engine::Component, public MoneyEffectSettings {
public:
    static constexpr const char* Path = "UI/Prefab/MoneyEffect/MoneyEffect";
    /// Coins in the clone.
    static constexpr int CoinCount = 20;

    std::vector<engine::Ref<MoneyEffect>> m_arrEffect;
    engine::Vector3 m_vStartPos;
    engine::Ref<engine::SceneObject> m_goTarget;
    bool m_bStart = false;
    bool m_bMakeEnd = false;
    float m_fAccumTime = 0.0f;
    int m_iIndex = 0;
    engine::Action<> m_actionEndEffect;
    engine::Action<> m_actionEndPointEffect;
    std::vector<engine::Ref<MoneyEffect>> list_MoneyEffect;

    void StartEffect(const SO_MoneyEffect& settinfinfo, engine::Vector3 startposition, engine::SceneObject* target,
                     engine::Action<> actionEndEffect, engine::Action<> actionEndPointEffect);
    void Set_SettingInfo(const SO_MoneyEffect& settinfinfo);
    /// Prepares every coin and launches the first group.
    void Click();
    /// The speed factor at flight time fTime.
    float GetSpeedRatio(float fTime) const;

    void Update() override;
};
