#pragma once
// A box that grows while it is enabled and takes 5 % of a touching hero's maximum HP.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

/// Grows its box from `from` to `to` over m_Time seconds after each enable, then switches the box off.
class ColliderSizeChangeCollision : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> m_BoxCollider;
    float m_Time = 1.0f;
    engine::Vector3 from;
    engine::Vector3 to;
    bool sizeChange = false;
    float t = 0.0f;

    void Awake() override { sizeChange = false; }
    void OnEnable() override;
    void OnDisable() override { sizeChange = false; }
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<ColliderSizeChangeCollision>(*this);
    }
};
