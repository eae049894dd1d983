#pragma once
// The duel's manager in the "PvP" scene. For now only its start positions, read from the scene.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The duel arena's manager. Scene block "PvPMgr": { "arrStartPosition": ["<object path>", ...] }.
class PvPMgr : public engine::Component {
public:
    /// Where the two sides start: 0 the player's party, 1 the opponent's.
    std::vector<engine::Ref<engine::SceneObject>> arrStartPosition;
};
