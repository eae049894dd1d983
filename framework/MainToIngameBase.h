#pragma once
// The part of the in-game driver that the framework reads.
//
// MainToIngame lives in play/, which stands above the framework, so the framework cannot name it.
// MainToIngame derives from this class: the framework (the scheduler's play-mode test) reads the
// driver through MainToIngameBase::Current(), and play/ reads it as MainToIngame::Instance().
// Header-only, so that play/ needs no framework library to use it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"
#include "framework/eGameMode.h"

/// The in-game driver as the framework sees it; registered when its object wakes.
class MainToIngameBase : public engine::Component {
public:
    /// The running play mode: TimeAttak, GoldAttack or PvP while the driver runs that side mode.
    eGameMode m_eGameMode = eGameMode::Main;

    /// The registered driver of the current world, or null (none woke yet, or it was destroyed).
    static MainToIngameBase* Current() { return registered().get().get(); }

    /// Registers this driver. A derived Awake must call this first.
    void Awake() override { registered().get() = engine::Ref<MainToIngameBase>(this); }

private:
    static WorldStatic<engine::Ref<MainToIngameBase>>& registered()
    {
        static WorldStatic<engine::Ref<MainToIngameBase>> driver;
        return driver;
    }
};
