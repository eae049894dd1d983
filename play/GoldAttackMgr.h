#pragma once
// The gold raid's panel component: the clock, kills, the gold and volts the pickups carry, and at the
// end gold and volts by kills with the relic bonuses.

#include "data/GolVolAttackData.h"
#include "data/eEquipType.h"
#include "play/TimedRaidMgr.h"

class GoldAttackMgr : public TimedRaidMgr {
public:
    engine::Ref<engine::ui::Label> m_labelGoldCount, m_labelVoltCount;
    engine::Ref<engine::ui::Label> labelGold, labelVolt;
    /// Pickup totals during the run, the reward at the end.
    double m_iGoldCount = 0.0;
    double m_iVoltCount = 0.0;
    /// The bonuses of the relics at the end.
    double m_dBonusGold = 0.0;
    double m_dBonusVolt = 0.0;
    GolVolAttackData m_GolVolAttackData;

    /// The panel of the running HUD, or null.
    static GoldAttackMgr* Instance();
    void Awake() override;

    /// Starts stage iIndex (1-based); false when the table has no such stage.
    bool StartGoldAttack(int iIndex);
    /// One credited kill.
    void DieMonster();
    /// A pickup reached the hero: gold (s02_Gold) or volts.
    void UpdateGoldVolt(double dValue, eEquipType itemid);
    void EndGoldAttack();

protected:
    void ResetTotals() override;
    void Pay() override;
    void ShowTotals() override;
    void TimeUp() override { EndGoldAttack(); }
};
