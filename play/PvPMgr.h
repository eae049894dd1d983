#pragma once
// The duel's manager in the "PvP" scene. For now its start positions, read from the scene, its
// registered instance and the duel's start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The duel arena's manager. Scene block "PvPMgr": { "arrStartPosition": ["<object path>", ...] }.
class PvPMgr : public engine::Component {
public:
    /// Where the two sides start: 0 the player's party, 1 the opponent's.
    std::vector<engine::Ref<engine::SceneObject>> arrStartPosition;

    /// The manager of the loaded duel scene, set when it wakes; null before and once it is gone.
    static PvPMgr* Instance();

    void Awake() override;
    /// Starts the duel against the opponent of rank EnemyRank (-1: a generated opponent).
    virtual void StartPvP(int MyRank, int EnemyRank)
    {
        (void)MyRank;
        (void)EnemyRank;
    }
};
