#pragma once
// Three hero models of a presentation, switched to their battle-idle clips when their move ends.

#include <array>
#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Switches three hero models to battle idle; the presentation that moves them calls EndMove.
class MainPCRunController : public engine::Component {
public:
    /// The three models' clip players (priest, sword, bow).
    std::array<engine::Ref<engine::ClipPlayer>, 3> arrAni;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MainPCRunController>(*this); }

    /// Cross-fades each model to its battle-idle clip over 0.2 s.
    void EndMove();
};
