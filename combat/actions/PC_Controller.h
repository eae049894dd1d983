#pragma once
// The hero-side receiver of the stick's events: a drag runs the bound hero along the stick, as seen
// through the main camera, and the release hands it back to its own fighting.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/EventArgs.h"

class PCActor;

class PC_Controller : public engine::Component {
public:
    engine::Vector2 m_vDirection;
    engine::Ref<PCActor> m_pActor;

    /// Binds the hero and, when a HUD exists, subscribes the two handlers through it. A hero the stick
    /// was running when another is bound goes back to its idle state.
    void Init(PCActor* pActor);
    /// Keeps the stick direction and puts the hero in Run (a plain state the stick adds to the hero's
    /// machine when it lacks one); from then on each physics step moves it.
    void OnUIEventTouchDirection(engine::Object* sender, const EventArgsPtr& args);
    /// Clears the direction; a living hero the stick was running returns to Idle2, else Idle.
    void OnUIEventTouchEnd(engine::Object* sender, const EventArgsPtr& args);
    /// While the bound hero is in Run: one physics step along the stick at the hero's run speed, with
    /// the walls' collision.
    void FixedUpdate() override;

    /// The ground direction (unit, y = 0) of a stick direction: up is away from the main camera, right
    /// is its right; without a camera, up is +z and right +x.
    engine::Vector3 GroundDirection(engine::Vector2 stick) const;

private:
    /// Returns `actor` from Run to Idle2, else Idle; nothing for a dead hero or another state.
    static void StopRunning(PCActor* actor);
};
