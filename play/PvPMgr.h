#pragma once
// The duel's manager in the "PvP" scene: it builds and freezes the opponent's party, starts the fight,
// counts the deaths of both sides and cleans the opponent up after the result.

#include <memory>
#include <vector>

#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PCActor;

/// The duel arena's manager. Scene block "PvPMgr": { "arrStartPosition": ["<object path>", ...] }.
class PvPMgr : public engine::Component {
public:
    /// Where the two sides start: 0 the player's party, 1 the opponent's.
    std::vector<engine::Ref<engine::SceneObject>> arrStartPosition;
    /// The opponent's account record, copied at the start.
    std::shared_ptr<SC_UserInfo_ServerRead> EnemyUserInfo;
    /// Deaths on the player's side and on the opponent's.
    int iMyDieCount = 0;
    int iYouDieCount = 0;
    /// Index of the opponent's main hero in MainToIngame::m_listEnemyPc.
    int iEnemyHero = 0;
    /// The fight runs: deaths count only while it is set.
    bool bStart = false;
    /// Every aura made for this duel.
    std::vector<engine::Ref<engine::SceneObject>> listEffect;

    /// The manager of the loaded duel scene, set when it wakes; null before and once it is gone.
    static PvPMgr* Instance();

    void Awake() override;
    /// Starts the duel against the opponent of rank EnemyRank (-1: a generated opponent).
    virtual void StartPvP(int MyRank, int EnemyRank);
    void SetEnemyPc(int MyRank, int EnemyRank);
    /// On the next physics step: freezes and refills the opponent's actors.
    void StopEnemy();
    void StartRealPvP();
    /// A hero of the opponent's side (bEnemy) or of the player's entered its death state.
    void AddDieCount(bool bEnemy);
    /// Removes the opponent's actors and the auras.
    void EndPvP();

private:
    /// One pass of StopEnemy; false when an actor had no agent yet.
    bool FreezePass();
    /// Makes the opponent actor of `model` scaled by `scale`; null when the model is missing.
    PCActor* AddEnemy(const std::string& model, float scale);
    void AddAura(engine::SceneObject& parent, const char* path);

    int m_iMyRank = 0;
    int m_iEnemyRank = -1;
};
