#pragma once
// A scene object kept for the whole run once its scene has loaded.

#include "engine/core/Component.h"

/// Marks its object to survive scene loads; no other behaviour.
class LogManager : public engine::Component {
public:
    void Awake() override;
};
