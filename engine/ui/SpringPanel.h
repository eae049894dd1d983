#pragma once
// Springs a panel to a target position, keeping its clipping rectangle in place on screen.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

/// Moves its object's local position toward a target on unscaled time, exponentially at `strength`
/// per second, and moves its Panel's clip offset back by the same amount. Disables itself on arrival
/// (within 0.1 units) and then runs onFinished.
class SpringPanel : public Component {
public:
    SpringPanel() = default;
    /// A stopped copy (a spring belongs to one move of one panel).
    std::unique_ptr<Component> cloneComponent() const override;

    /// Starts (or retargets) the spring of an object's panel; clears onFinished. [Limit: strength > 0]
    static SpringPanel& Begin(SceneObject& object, Vector3 target, float strength);

    /// Target local position.
    Vector3 target;
    /// Approach rate per second.
    float strength = 10.0f;
    /// Run once when the target is reached (replace it to change it).
    Action<> onFinished;

    /// Moves by `seconds` of spring time now.
    void advance(float seconds);

    void Update() override;
};

}  // namespace engine::ui
