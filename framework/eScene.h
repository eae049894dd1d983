#pragma once
// The game's two scenes; a value's name is the name of the scene it stands for.

#include "framework/EnumNames.h"

/// A scene of the game.
enum class eScene : int {
    Splash = 0,
    InGame = 1,
};

template <>
struct EnumNames<eScene> {
    static constexpr EnumName<eScene> values[] = {
        {"Splash", eScene::Splash},
        {"InGame", eScene::InGame},
    };
};
