#pragma once
// A marker on a map's light object; no behaviour.

#include <memory>

#include "engine/core/Component.h"

/// Marks a map light.
class MapLight : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MapLight>(*this); }
};
