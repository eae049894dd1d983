#pragma once
// An aiming line that stops at the first wall.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Each physics step scales its line child to the distance of the nearest wall hit (0 when none).
class RayToCollsionPointLine : public engine::Component {
public:
    /// The line object, a child.
    engine::Ref<engine::SceneObject> m_goLine;
    /// Test the "Collider" layer only.
    bool m_bInCollsionPass = false;

    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<RayToCollsionPointLine>(*this);
    }
};
