#pragma once
// The play mode of the in-game scene. It belongs to the in-game driver (play/), but the scheduler
// reads it, so it lives here, below both.

#include "framework/EnumNames.h"

/// The running play mode of the in-game scene.
enum class eGameMode : int {
    Main = 0,
    TimeAttak = 1,
    PvP = 2,
    GoldAttack = 3,
};

template <>
struct EnumNames<eGameMode> {
    static constexpr EnumName<eGameMode> values[] = {
        {"Main", eGameMode::Main},
        {"TimeAttak", eGameMode::TimeAttak},
        {"PvP", eGameMode::PvP},
        {"GoldAttack", eGameMode::GoldAttack},
    };
};
