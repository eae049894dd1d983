#pragma once
// Plays a contact clip when something touches the object, then the rest clip again.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// arr_animName: [0] the rest clip, [1] the contact clip.
class CollisionAndAnimation : public engine::Component {
public:
    /// Registers Back by name.
    CollisionAndAnimation();

    engine::Ref<engine::ClipPlayer> m_anim;
    std::vector<std::string> arr_animName;

    /// Plays the rest clip.
    void Back();
    /// A contact not on layer 9 plays the contact clip and schedules Back after its length (while the
    /// player's default clip is not the contact clip).
    void OnTriggerEnter(engine::Collider& other) override;

    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<CollisionAndAnimation>(*this);
    }
};
