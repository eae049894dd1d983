#pragma once
// The dragon boss's head: a monster walking into it heals the dragon.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MonsterActor;

/// Each entry of a monster heals m_Dragon by 30 % of that monster's MaxHP, cut to a whole number.
class DragonHeadCollision : public engine::Component {
public:
    engine::Ref<MonsterActor> m_Dragon;

    void OnTriggerEnter(engine::Collider& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<DragonHeadCollision>(*this);
    }
};
