// The driver hands combat's kills, pickups and deaths to the running side mode's manager.

#include "play/GoldAttackMgr.h"
#include "play/MainToIngame.h"
#include "play/PvPMgr.h"
#include "play/TimeAttackMgr.h"

// Passes combat events on to the manager of the mode they belong to: time attack, gold attack or
// the duel. Each method looks its manager up at the moment of the call and keeps no pointer to it.
// An event that arrives while that manager does not exist is dropped without being queued or
// reported.
void MainToIngame::EndTimeAttack()
{
    if (TimeAttackMgr* mgr = TimeAttackMgr::Instance()) {
        mgr->EndTimeAttack();
    }
}

void MainToIngame::EndGoldAttack()
{
    if (GoldAttackMgr* mgr = GoldAttackMgr::Instance()) {
        mgr->EndGoldAttack();
    }
}

void MainToIngame::TimeAttack_DieMonster()
{
    if (TimeAttackMgr* mgr = TimeAttackMgr::Instance()) {
        mgr->DieMonster();
    }
}

void MainToIngame::GoldAttack_DieMonster()
{
    if (GoldAttackMgr* mgr = GoldAttackMgr::Instance()) {
        mgr->DieMonster();
    }
}

void MainToIngame::UpdateGoldVolt(double dValue, eEquipType itemid)
{
    if (GoldAttackMgr* mgr = GoldAttackMgr::Instance()) {
        mgr->UpdateGoldVolt(dValue, itemid);
    }
}

void MainToIngame::AddDieCount(bool bEnemy)
{
    if (PvPMgr* mgr = PvPMgr::Instance()) {
        mgr->AddDieCount(bEnemy);
    }
}
