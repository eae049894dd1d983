#pragma once
// The time attack's panel component: the clock, kills, and weapon and symbol stones by kills with the
// relic bonuses.

#include "data/TimeAttackData.h"
#include "play/TimedRaidMgr.h"

class TimeAttackMgr : public TimedRaidMgr {
public:
    engine::Ref<engine::ui::Label> m_labelSymbelCount, m_labelWeaponCount;
    engine::Ref<engine::ui::Label> labelSymbel, labelWeapon;
    double m_iSymbelCount = 0.0;
    double m_iWeaponCount = 0.0;
    double m_dBonusSymbel = 0.0;
    double m_dBonusWeapon = 0.0;
    TimeAttackData m_TimeAttackData;

    /// The panel of the running HUD, or null.
    static TimeAttackMgr* Instance();
    void Awake() override;

    /// Starts stage iIndex (1-based); false when the table has no such stage.
    bool StartTimeAttack(int iIndex);
    /// One monster killed.
    void DieMonster();
    void EndTimeAttack();

protected:
    void ResetTotals() override;
    void Pay() override;
    void ShowTotals() override;
    void TimeUp() override { EndTimeAttack(); }
};
