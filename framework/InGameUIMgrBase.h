#pragma once
// The part of the in-game HUD that the framework reads.
//
// InGameUIMgr lives in play/, above the framework; it derives from this class so that the framework
// (Single::InGameUI) can reach the HUD without naming it. Members that framework services use of the
// HUD go here. Header-only, so that play/ needs no framework library to use it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

/// The in-game HUD as the framework sees it; registered when its object wakes.
class InGameUIMgrBase : public engine::Component {
public:
    /// The registered HUD of the current world, or null (outside the in-game scene).
    static InGameUIMgrBase* Current() { return registered().get().get(); }

    /// Registers this HUD. A derived Awake must call this first.
    void Awake() override { registered().get() = engine::Ref<InGameUIMgrBase>(this); }

private:
    static WorldStatic<engine::Ref<InGameUIMgrBase>>& registered()
    {
        static WorldStatic<engine::Ref<InGameUIMgrBase>> hud;
        return hud;
    }
};
