#include "growth/HeroLevelUp.h"

#include "account/LocalBackup.h"
#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/PCActor.h"
#include "data/RelicStat.h"
#include "data/Table_Leveling.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"

std::optional<double> HeroLevelUp::Cost(const SC_PC& hero)
{
    const Table_Leveling* leveling = Table_Leveling::Instance();
    const int row = hero.Level - 1;
    if (leveling == nullptr || row < 0 || static_cast<std::size_t>(row) >= leveling->list_LevelingData.size()) {
        return std::nullopt;
    }
    const double cost = leveling->list_LevelingData[static_cast<std::size_t>(row)].Cost;
    return cost - cost * RelicStat::Get_RelicStat(false, eRelic::Relic_HeroLevelUpGold) / 100.0;
}

bool HeroLevelUp::Step(SC_PC& hero, double cost, PCActor* actor)
{
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (account == nullptr || !account->Enough_Money(eItem::Gold, cost)) {
        return false;
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial04, 1);
        hud->Add_QuestCount(ePurpose::UpgradeHero, 1);
    }
    VoUtil::Set_MyAchievementServerData(ePurpose::UpgradeHero, 1);
    account->Sub_Money(eItem::Gold, cost);
    hero.Add_Level(1);
    // Without this mark the new level reached the server only through the device backup.
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    // The achievement's count goes with the same save; unmarked, a quit lost it.
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
    if (actor != nullptr) {
        actor->LevelUp();
    }
    // Tagged like the other backups, or the log-in upkeep ignores it and the level paid for is lost.
    LocalBackup::Write_PCLevel(hero.CardIndex, hero.Level);
    return true;
}
