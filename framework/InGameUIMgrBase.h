#pragma once
// The part of the in-game HUD that the framework reads.
//
// InGameUIMgr lives in play/, above the framework; it derives from this class so that the framework
// (Single::InGameUI) can reach the HUD without naming it. Members that framework services use of the
// HUD go here. Header-only, so that play/ needs no framework library to use it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/WorldStatic.h"

class PowerSaving;

/// The in-game HUD as the framework sees it; registered when its object wakes.
class InGameUIMgrBase : public engine::Component {
public:
    /// The HUD's power-saving cover; its object's active state is the power-saving state.
    engine::Ref<PowerSaving> m_cPowerSaving;
    /// The auto-skill effect object: hidden while power saving is on and while windows are open.
    engine::Ref<engine::SceneObject> goAutoSkillEffect;
    /// The badge objects, shown by activating them (0 missions, 2 inventory).
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;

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
