/*
 * Runs the gold raid on top of the timed raid base class. StartGoldAttack copies the stage's row
 * and hands its time and name to BeginRun; during the run kills and pickups are counted, and
 * EndGoldAttack, also reached when time is up, passes to EndRun. The gold and volt fields have two
 * uses: pickup totals during the run, then the reward, which Pay works out from kills alone and
 * ShowTotals prints.
 */
#include "play/GoldAttackMgr.h"

#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/Table_GolVolAttack.h"
#include "data/eItem.h"
#include "engine/core/World.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "play/SideModeSupport.h"

GoldAttackMgr* GoldAttackMgr::Instance()
{
    return Registered<GoldAttackMgr>::get();
}

void GoldAttackMgr::Awake()
{
    Registered<GoldAttackMgr>::set(this);
}

bool GoldAttackMgr::StartGoldAttack(int iIndex)
{
    const Table_GolVolAttack* table = Table_GolVolAttack::Instance();
    // Stages count from 1 and the list from 0, so stage 1 reads entry 0. A bad number returns
    // before the stage data or the run is touched.
    if (table == nullptr || iIndex < 1 || iIndex > static_cast<int>(table->list_GolVolAttackData.size())) {
        world().log().error("GoldAttackMgr: no gold-raid stage " + std::to_string(iIndex));
        return false;
    }
    m_GolVolAttackData = table->list_GolVolAttackData[static_cast<std::size_t>(iIndex - 1)];
    BeginRun(MyValue::Adventure_GolVolAttack, m_GolVolAttackData.Index, m_GolVolAttackData.Time, eRelic::Relic_GolVolPlayTime,
             m_GolVolAttackData.Name);
    return true;
}

void GoldAttackMgr::ResetTotals()
{
    m_iGoldCount = m_iVoltCount = 0.0;
    sidemode::SetText(m_labelGoldCount, "0");
    sidemode::SetText(m_labelVoltCount, "0");
}

void GoldAttackMgr::DieMonster()
{
    // Kills count only while game time runs at normal speed; a paused, slowed or sped-up clock
    // credits none.
    if (world().clock().timeScale() != 1.0f) {
        return;
    }
    CountKill();
}

void GoldAttackMgr::UpdateGoldVolt(double dValue, eEquipType itemid)
{
    if (itemid == eEquipType::s02_Gold) {
        m_iGoldCount += dValue;
        sidemode::SetText(m_labelGoldCount, VoUtil::GetStringNum(m_iGoldCount, true));
    } else {
        m_iVoltCount += dValue;
        sidemode::SetText(m_labelVoltCount, VoUtil::GetStringNum(m_iVoltCount, true));
    }
}

void GoldAttackMgr::EndGoldAttack()
{
    EndRun(ePurpose::GolVolAttack);
}

void GoldAttackMgr::Pay()
{
    const auto kills = static_cast<std::uint64_t>(m_iKillCount);
    // Replaces the pickup totals, which are display only and never paid. With 120 kills at 50 gold
    // each this gives 6000; a relic stat of 10 adds a bonus of 600, and the account receives 6600.
    m_iGoldCount = static_cast<double>(kills * m_GolVolAttackData.Gold);
    m_iVoltCount = static_cast<double>(kills * m_GolVolAttackData.Volt);
    m_dBonusGold = m_iGoldCount * RelicStat::Get_RelicStat(false, eRelic::Relic_GolVolGold) / 100.0;
    m_dBonusVolt = m_iVoltCount * RelicStat::Get_RelicStat(false, eRelic::Relic_GolVolVolt) / 100.0;
    // Without an account nothing is credited, but the amounts are still set for ShowTotals.
    if (SC_UserInfo* account = ServerInfo::Account()) {
        account->Add_Money(eItem::Gold, m_iGoldCount + m_dBonusGold);
        account->Add_Money(eItem::Volt, m_iVoltCount + m_dBonusVolt);
    }
}

void GoldAttackMgr::ShowTotals()
{
    sidemode::SetText(labelGold, VoUtil::GetStringNum(m_iGoldCount, true) + " + " + VoUtil::GetStringNum(m_dBonusGold, true));
    sidemode::SetText(labelVolt, VoUtil::GetStringNum(m_iVoltCount, true) + " + " + VoUtil::GetStringNum(m_dBonusVolt, true));
}
