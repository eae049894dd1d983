#pragma once
// An empty component kept beside the party portraits.

#include <memory>

#include "engine/core/Component.h"

class PCAction;

/// Does nothing: its start and init are empty.
class PCStat : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PCStat>(); }
    void init(PCAction* /*cAction*/) {}
};
