#pragma once
// A gold or volt pickup ("Effect/Money", "Effect/Money2"): it pops out of a dead monster, rises,
// homes in on the main hero and pays its amount when it arrives.

#include <memory>

#include "combat/monsters/eGoods.h"
#include "data/eEquipType.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A pooled pickup. Scene block "HommingTarget": { "m_aniCurve": [[t, v, in, out], ...] }.
class HommingTarget : public engine::Component {
public:
    HommingTarget();

    /// What it carries.
    eGoods GoodsType = eGoods::Max;
    /// The kind handed to the gold raid's running totals (s02_Gold or s06_Volt).
    eEquipType itemid = eEquipType::s01_Energy;
    /// The amount carried; zeroed on arrival.
    double m_iGold = 0.0;
    /// The hero it flies to.
    engine::Ref<engine::SceneObject> m_goTarget;
    /// Horizontal direction of the pop-out.
    engine::Vector3 m_vDirection;
    /// Pop-out speed, units per second.
    float m_fSpeed = 0.0f;
    /// Height of the pop-out arc.
    float m_fDropY = 3.0f;
    /// Length of the pop-out, seconds.
    float m_fDropTime = 0.5f;
    /// Elapsed pop-out time, seconds.
    float m_fAccmDropTime = 0.5f;
    /// The pop-out arc's height over normalised time 0..1 (set with the template).
    engine::AnimationCurve m_aniCurve;
    /// Remaining rise time of the homing phase, seconds.
    float m_fUpTime = 0.5f;
    /// The pop-out runs.
    bool m_bStartDropEffect = false;
    /// The rise and homing run.
    bool m_bStartEffect = false;
    /// Destroyed with the pickup for goods other than gold and volts.
    engine::Ref<engine::SceneObject> itemTarget;

    /// Arms the pickup: the pop-out starts iCount x 0.05 s later, the rise and homing 1 s later (wall
    /// clock; both dropped by a change of play mode).
    void Set_DropEffect(eGoods _goods, eEquipType _equipType, engine::SceneObject* goTarget, engine::Vector3 vDirection,
                        float fSpeed, float fDropY, int iCount, double iGold);
    /// Starts the pop-out.
    void RealDropEffect();
    /// Starts the rise (0.7 s) and the homing.
    void StartEffect();
    /// StartEffect after `delay` seconds of game time.
    void StartEffect(float delay);

    /// One step of the pop-out, then of the rise or homing; pays on arrival within 0.2.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HommingTarget>(*this); }

private:
    /// The arrival: pays by play mode and goods.
    void Arrive();
};
