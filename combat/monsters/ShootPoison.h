#pragma once
// A spawner that drops a poison puddle at a fixed point over and over.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

/// Every m_Time seconds of game time a puddle under "MoveObjectPoint", living m_Time x 5 seconds.
class ShootPoison : public engine::Component {
public:
    /// Seconds between puddles.
    float m_Time = 2.5f;
    /// The puddle template.
    engine::Ref<engine::SceneObject> go_PoisonEffect;
    /// The spawn point.
    engine::Ref<engine::SceneObject> tf_Position;
    /// The puddle's local scale.
    engine::Vector3 v3_Scale = engine::Vector3::one();
    /// The scene object "MoveObjectPoint", found when the spawner wakes.
    engine::Ref<engine::SceneObject> tf_parent;

    void Awake() override;
    void Start() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ShootPoison>(*this); }

private:
    engine::Routine SpawnRoutine();
};
