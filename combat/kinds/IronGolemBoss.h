#pragma once
// The iron golem boss's ground-cell attack and the breakable box.

#include <string>
#include <utility>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "combat/kinds/KindAction.h"
#include "engine/core/Math.h"

class PCActor;

/// Strikes a fixed grid of ground cells except a few drawn safe ones: a warning ring on each struck
/// cell at once, the strike 1.7 s later (wall clock) along the golem's facing of that moment.
class BoxAttackAction : public LocalAction {
public:
    BoxAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, engine::Vector3 _vCenter, engine::Vector2 _vSize,
                    eAction eNext, float fStartAttack, int _iPassCount);

    eAction eNextAction = eAction::None;
    float fStartAttacTime = 0.0f;
    bool bOneAttack = false;
    PCActor* pPCActor = nullptr;
    std::vector<engine::Vector3> list_CratePos;
    engine::Vector2 vSize;
    engine::Vector3 vCenter;
    int iPassCount = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;

    /// The strike point of cell (i, j).
    engine::Vector3 StrikePoint(int i, int j) const;
    /// The safe cells of one entry: iPassCount turns, each drawing again while it hits (0, 0).
    std::vector<std::pair<int, int>> DrawSafeCells() const;

    static constexpr float CellSpacing = 3.0f;
    static constexpr float StrikeDelay = 1.7f;
    static constexpr float RingSeconds = 2.5f;
    static constexpr float HitSeconds = 0.3f;

private:
    void Strike(engine::Vector3 at);
};
