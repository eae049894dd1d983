#pragma once
// How long one flame of a flame template burns; read from the model block "FlameLength": {"seconds": s}.

#include <memory>

#include "engine/core/Component.h"

class FlameLength : public engine::Component {
public:
    /// Used when a template carries no length.
    static constexpr float DefaultSeconds = 2.0f;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<FlameLength>(*this); }

    float seconds = DefaultSeconds;
};
