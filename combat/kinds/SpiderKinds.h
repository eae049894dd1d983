#pragma once
// The spider kinds; the chapter-3 spider boss lands its leap with a ring of six beams.

#include <string>

#include "combat/monsters/JumpAttackStates.h"

/// The chapter-3 spider boss's leap at the hero: the leap of the jumping spiders with the take-off
/// effect always shown and, past 0.6 of the clip, six beams 60 degrees apart from world +z.
class Chapter3SpiderBossJumpAttackAction : public JumpAttackAction {
public:
    /// iNum is not used: the ring always has six beams.
    Chapter3SpiderBossJumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed,
                                       float fStartMove, float fEndMove, float fAttackSpeed, int iNum, bool bPcTarget,
                                       float fEffectScale);

    void OnFixedUpdate(eAction m_eStateID) override;

    static constexpr int BeamCount = 6;
    static constexpr float RingTime = 0.6f;
    static constexpr float RingHeight = 0.5f;
};
