#pragma once
// A slowing zone: halves the moves of the heroes standing in it and removes itself after 9 s.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PCActor;

/// The slowing field's trigger component ("Effect/SlowOBJ").
class SlowOBJCollision : public engine::Component {
public:
    /// The last hero that entered or left the zone.
    engine::Ref<PCActor> m_PCActor;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<SlowOBJCollision>(*this);
    }

private:
    engine::Routine EndRoutine();
    /// The heroes inside now; the zone's end frees all of them, not only the one recorded last.
    std::vector<engine::Ref<PCActor>> m_listInside;
};
