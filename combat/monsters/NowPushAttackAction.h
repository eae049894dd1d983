#pragma once
// The shock wave around the main hero: the projectile rides on him and, after the push time, knocks
// back and hits everything within 4.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Ref.h"
#include "framework/eGameMode.h"

class PCActor;
class WeaponActor;

/// ArrowAttck of the push machine. One push per entry.
class NowPushAttackAction : public LocalAction {
public:
    NowPushAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fPushTime);

    /// Seconds of game time from entry to the push.
    float m_fPushTime = 0.0f;
    /// The hero the wave follows; null when the wave manager had none at entry.
    engine::Ref<PCActor> pPCActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    WeaponActor* Shot() const;
    /// Knocks back all but bosses within 4 and hits them with the hero's attack, cut to a whole number.
    void Push(WeaponActor& shot, PCActor& hero);

    /// Physics steps left before the push; -1: none pending.
    int m_iPushTicLeft = -1;
    /// The play mode at entry; a change before the push drops it.
    eGameMode m_eEnterMode = eGameMode::Main;
};
