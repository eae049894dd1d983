#pragma once
// A hero-side receiver of the stick's events. Nothing calls Init, so it never subscribes and the
// heroes move and fight by themselves.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/EventArgs.h"

class PCActor;

class PC_Controller : public engine::Component {
public:
    engine::Vector2 m_vDirection;
    engine::Ref<PCActor> m_pActor;

    /// Binds the hero and, when a HUD exists, subscribes the two handlers through it.
    void Init(PCActor* pActor);
    /// Keeps the stick direction and asks the hero's machine for Run (which its state set lacks).
    void OnUIEventTouchDirection(engine::Object* sender, const EventArgsPtr& args);
    /// Returns a living hero to Idle2, else Idle.
    void OnUIEventTouchEnd(engine::Object* sender, const EventArgsPtr& args);
};
