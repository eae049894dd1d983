/*
 * Supplies the time attack's own part of a run whose clock and ending live in TimedRaidMgr.
 * StartTimeAttack picks the stage row and calls BeginRun, which calls back into ResetTotals;
 * DieMonster then adds that row's stones kill by kill. At the end EndRun calls Pay and, after a
 * delay, ShowTotals, which prints the bonuses that Pay left in the fields.
 */
#include "play/TimeAttackMgr.h"

#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/Table_Localization.h"
#include "data/Table_TimeAttack.h"
#include "data/eItem.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "play/SideModeSupport.h"

namespace {

std::string Number(double value)
{
    return VoUtil::Format("{0}", value);
}

}  // namespace

TimeAttackMgr* TimeAttackMgr::Instance()
{
    return Registered<TimeAttackMgr>::get();
}

void TimeAttackMgr::Awake()
{
    Registered<TimeAttackMgr>::set(this);
}

bool TimeAttackMgr::StartTimeAttack(int iIndex)
{
    const Table_TimeAttack* table = Table_TimeAttack::Instance();
    // Checked before anything changes, so a refused index leaves a run in progress as it was.
    if (table == nullptr || iIndex < 1 || iIndex > static_cast<int>(table->list_TimeAttackData.size())) {
        world().log().error("TimeAttackMgr: no time-attack stage " + std::to_string(iIndex));
        return false;
    }
    // Copied before BeginRun, which takes the length and the name from it. Stage 1 is row 0, stage
    // 3 is row 2.
    m_TimeAttackData = table->GetTimeAttackData(iIndex - 1);
    const Table_Localization* texts = Table_Localization::Instance();
    BeginRun(MyValue::Adventure_TimeAttack, m_TimeAttackData.Index, m_TimeAttackData.Time, eRelic::Relic_TimeattackPlayTime,
             texts != nullptr ? texts->Get_String(m_TimeAttackData.Name) : m_TimeAttackData.Name);
    return true;
}

void TimeAttackMgr::ResetTotals()
{
    m_iSymbelCount = m_iWeaponCount = 0.0;
    sidemode::SetText(m_labelSymbelCount, "0");
    sidemode::SetText(m_labelWeaponCount, "0");
}

void TimeAttackMgr::DieMonster()
{
    // EndRun slows the clock, so a monster that dies after the end adds nothing to totals already
    // paid.
    if (world().clock().timeScale() != 1.0f) {
        return;
    }
    m_iSymbelCount += static_cast<double>(m_TimeAttackData.SymbolStone);
    m_iWeaponCount += static_cast<double>(m_TimeAttackData.WeaponStone);
    sidemode::SetText(m_labelSymbelCount, Number(m_iSymbelCount));
    sidemode::SetText(m_labelWeaponCount, Number(m_iWeaponCount));
    CountKill();
}

void TimeAttackMgr::EndTimeAttack()
{
    EndRun(ePurpose::TimeAttack);
}

void TimeAttackMgr::Pay()
{
    // The relic stat is a percentage: 200 stones with a stat of 15 give a bonus of 30, so 230 are
    // credited. The bonuses are set even without an account, because ShowTotals reads them.
    m_dBonusSymbel = m_iSymbelCount * RelicStat::Get_RelicStat(false, eRelic::Relic_TimeattackSymbolStone) / 100.0;
    m_dBonusWeapon = m_iWeaponCount * RelicStat::Get_RelicStat(false, eRelic::Relic_TimeattackWeaponStone) / 100.0;
    if (SC_UserInfo* account = ServerInfo::Account()) {
        account->Add_Money(eItem::SymbolStone, m_iSymbelCount + m_dBonusSymbel);
        account->Add_Money(eItem::WeaponStone, m_iWeaponCount + m_dBonusWeapon);
    }
}

void TimeAttackMgr::ShowTotals()
{
    sidemode::SetText(labelSymbel, VoUtil::GetStringNum(m_iSymbelCount, true) + " + " + VoUtil::GetStringNum(m_dBonusSymbel, true));
    sidemode::SetText(labelWeapon, VoUtil::GetStringNum(m_iWeaponCount, true) + " + " + VoUtil::GetStringNum(m_dBonusWeapon, true));
}
