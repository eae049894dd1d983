#pragma once
// The scene component that asked the engine to recompute its environment lighting once when its scene
// began. This platform has no environment lighting, so it does nothing.

#include <memory>

#include "engine/core/Component.h"

/// Does nothing.
class Test : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Test>(); }
};
