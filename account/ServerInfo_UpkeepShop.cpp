// ServerInfo: the login-time upkeep of missions, inventory, adventure, season pass and shop, with the
// daily resets, the hero store's draw and the subscription payout.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "account/DailyMissionReset.h"
#include "account/DiamondSubscription.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/Table_Achievement.h"
#include "data/Table_DailyMission.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_Player.h"
#include "data/Table_TimeAttack.h"
#include "data/VoUtil_Data.h"
#include "data/eWeaponGrade.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"

namespace {

// Check_Inventory walks the numeric values from this kind to the last one, both included. A new
// eItem has to lie between them to get an inventory entry.
constexpr eItem FirstInventoryKind = eItem::WeaponBox_CBA;
constexpr eItem LastInventoryKind = eItem::VoltLarge;

/// Appends a starting record for every stage row whose Index no record of `records` has.
template <class Row>
bool AddStages(std::vector<SC_AdventureData>& records, const std::vector<Row>& rows)
{
    // Records are only appended, so progress on known stages is kept. Each lookup also sees the
    // records added in this call, so two rows with the same Index yield one record.
    bool changed = false;
    for (const Row& row : rows) {
        const bool held = std::any_of(records.begin(), records.end(),
                                      [&row](const SC_AdventureData& record) { return record.ID == row.Index; });
        if (!held) {
            records.push_back(SC_AdventureData{false, row.Index, 0});
            changed = true;
        }
    }
    return changed;
}

/// The stage list under `key`, made when the map lacks it.
std::vector<SC_AdventureData>& StageList(SC_UserInfo::AdventureMap& map, const std::string& key)
{
    // TryAdd leaves an existing list untouched, and afterwards the key is present, so the result
    // of Find can be dereferenced. The reference points into the map; Check_Adventure finishes
    // with one list before asking for the next.
    map.TryAdd(key, {});
    return *map.Find(key);
}

}  // namespace

// Adds the missing mission records first and tests for the daily reset last, so that the reset
// works on the complete list. Existing records are matched and left as they are.
bool ServerInfo::Check_Mission()
{
    if (!m_UserInfo) {
        return false;
    }
    bool changed = false;
    if (!m_UserInfo->Missions) {
        m_UserInfo->Missions = std::make_shared<SC_Mission>();
        changed = true;
    }
    SC_Mission& missions = *m_UserInfo->Missions;
    if (const Table_DailyMission* daily = Table_DailyMission::Instance()) {
        for (const MissionCommon& row : daily->list_DailyMissionData) {
            const bool held = std::any_of(missions.DailyMission.begin(), missions.DailyMission.end(),
                                          [&row](const SC_DailyMission& mission) { return mission.ID == row.ID; });
            if (!held) {
                missions.DailyMission.push_back(SC_DailyMission{row.ID, 0, false});
                changed = true;
            }
        }
    }
    if (const Table_Achievement* achievements = Table_Achievement::Instance()) {
        // Achievements are matched by Purpose rather than ID, so several rows sharing a Purpose
        // give a single record.
        for (const MissionCommon* row : achievements->Get_AchievementDatas(true)) {
            const bool held = std::any_of(missions.Achievement.begin(), missions.Achievement.end(),
                                          [row](const SC_Achievement& achievement) { return achievement.Purpose == row->Purpose; });
            if (!held) {
                missions.Achievement.push_back(SC_Achievement{row->Purpose, 0, 0});
                changed = true;
            }
        }
    }
    // Less than a minute ahead counts as come: a download just before midnight starts the new day.
    if (m_UserInfo->Common && (m_UserInfo->Common->DailyMissionResetTime - ServerTime()).TotalSeconds() < 60.0) {
        // With the reset due at 00:00:00, a login at 23:59:10 is 50 seconds ahead and resets,
        // while 23:58:30 is 90 seconds ahead and does not. A time already past gives a negative
        // difference and resets too.
        Initiate_DailyMission();
        return true;
    }
    return changed;
}

void ServerInfo::Initiate_DailyMission()
{
    if (m_UserInfo) {
        ResetDailyMissions(*m_UserInfo);
    }
}

// Makes sure that each named item kind in the range has an entry under its enum name. Entries
// already held keep their contents.
bool ServerInfo::Check_Inventory()
{
    if (!m_UserInfo) {
        return false;
    }
    bool changed = false;
    if (!m_UserInfo->Inventory) {
        m_UserInfo->Inventory = std::make_shared<SC_Inventory>();
        changed = true;
    }
    for (int kind = static_cast<int>(FirstInventoryKind); kind <= static_cast<int>(LastInventoryKind); ++kind) {
        // Numbers in the range that belong to no named eItem are skipped.
        if (const auto name = EnumToName(static_cast<eItem>(kind))) {
            changed = m_UserInfo->Inventory->Dic_Inventory.TryAdd(std::string(*name), SC_InventoryData{}) || changed;
        }
    }
    return changed;
}

// Each game mode has its own list under its own key, filled from its own table. When a table is
// absent, its list still exists but gains no stages.
bool ServerInfo::Check_Adventure()
{
    if (!m_UserInfo) {
        return false;
    }
    bool changed = false;
    if (!m_UserInfo->Adventure) {
        m_UserInfo->Adventure = std::make_shared<SC_UserInfo::AdventureMap>();
        changed = true;
    }
    SC_UserInfo::AdventureMap& map = *m_UserInfo->Adventure;
    // Both lists exist afterwards, even when a stored map lacked one.
    std::vector<SC_AdventureData>& timeAttack = StageList(map, MyValue::Adventure_TimeAttack);
    if (const Table_TimeAttack* table = Table_TimeAttack::Instance()) {
        changed = AddStages(timeAttack, table->list_TimeAttackData) || changed;
    }
    std::vector<SC_AdventureData>& goldRaid = StageList(map, MyValue::Adventure_GolVolAttack);
    if (const Table_GolVolAttack* table = Table_GolVolAttack::Instance()) {
        changed = AddStages(goldRaid, table->list_GolVolAttackData) || changed;
    }
    return changed;
}

bool ServerInfo::Check_SeasonPass()
{
    if (!m_UserInfo) {
        return false;
    }
    // A pass of the current season or a later one is kept; only a missing or earlier one is
    // replaced.
    if (m_UserInfo->SeasonPass && m_UserInfo->SeasonPass->Season >= SeasonPassSeason) {
        return false;
    }
    // A new season: progress and bought passes of the earlier one are dropped.
    auto pass = std::make_shared<SC_SeasonPass>();
    pass->Season = SeasonPassSeason;
    pass->ServerSeason = SeasonPassSeason;
    pass->Step = 1;
    pass->SeasonEndTime = SeasonPassEnd;
    pass->Time_ChargeAD = ServerTime();
    pass->Time_ChargeDiamond = ServerTime();
    // Assigned only once it is completely filled in, replacing the whole earlier pass.
    m_UserInfo->SeasonPass = pass;
    return true;
}

// Creates the shop, or resets it when its day is over and then pays the subscription days that are
// due. Sections that the payout touched are added to _slist, while the return value reports
// changes to the shop.
bool ServerInfo::Check_Shop(std::vector<eServerSave>& _slist)
{
    if (!m_UserInfo) {
        return false;
    }
    if (!m_UserInfo->Shop) {
        m_UserInfo->Shop = std::make_shared<SC_Shop>();
        m_UserInfo->Shop->HeroStore_RemainTime = VoUtil::Get_NextDay();
        // Must follow the creation of the shop, because Set_Card returns without drawing when
        // there is none. A new shop then leaves early, skipping the subscription check.
        Set_Shop_HeroStoreID();
        return true;
    }
    bool changed = false;
    // No minute of tolerance here, unlike the daily missions: a reset 50 seconds ahead still
    // waits.
    if ((m_UserInfo->Shop->HeroStore_RemainTime - ServerTime()).TotalSeconds() <= 0.0) {
        changed = true;
        Initiate_ShopData();
    }
    // changed is passed by reference, so the payout can set it as well. The result alone decides
    // whether the two sections are queued.
    if (Check_DiamondSubcribe(changed)) {
        // The lowered step count goes first: if the mail save is lost the day is missed, never paid twice.
        for (const eServerSave section : {eServerSave::a12_Shop, eServerSave::a7_Mail}) {
            // Keeps the caller's list free of duplicates when a section is already queued.
            if (std::find(_slist.begin(), _slist.end(), section) == _slist.end()) {
                _slist.push_back(section);
            }
        }
    }
    return changed;
}

void ServerInfo::Initiate_ShopData()
{
    if (!m_UserInfo || !m_UserInfo->Shop) {
        return;
    }
    SC_Shop& shop = *m_UserInfo->Shop;
    // Moving the time on to the next day keeps Check_Shop from clearing the purchases again at the
    // next login today.
    shop.HeroStore_RemainTime = VoUtil::Get_NextDay();
    shop.BuyHero1 = shop.BuyHero2 = shop.BuyHero3 = shop.BuyHero4 = false;
    shop.DiaBuy1 = shop.DiaBuy2 = shop.DiaBuy3 = shop.DiaBuy4 = shop.DiaBuy5 = shop.DiaBuy6 = 0;
    Set_Shop_HeroStoreID();
}

void ServerInfo::Set_Shop_HeroStoreID()
{
    const Table_Player* table = Table_Player::Instance();
    if (table == nullptr) {
        return;
    }
    // One grade per slot, in order: slot 1 draws from F, slot 2 from D, slot 3 from C and slot 4
    // from B. Without a hero table the earlier offers stay.
    const eWeaponGrade grades[] = {eWeaponGrade::F, eWeaponGrade::D, eWeaponGrade::C, eWeaponGrade::B};
    for (int index = 1; index <= 4; ++index) {
        Set_Card(index, table->Get_list_PlayerData({grades[index - 1]}));
    }
}

void ServerInfo::Set_Card(int _index, const std::vector<const PlayerData*>& _list)
{
    if (!m_UserInfo || !m_UserInfo->Shop) {
        return;
    }
    SC_Shop& shop = *m_UserInfo->Shop;
    // Maps slot numbers 1 to 4 to the four separate fields; the range check below must come before
    // any use of the array.
    int* const offers[] = {&shop.HeroID1, &shop.HeroID2, &shop.HeroID3, &shop.HeroID4};
    if (_index < 1 || _index > 4) {
        VoUtil::LogError("Set_Card : no hero-store offer {0}", _index);
        return;
    }
    if (_list.empty()) {
        VoUtil::LogError("Set_Card : no hero to offer in slot {0}; the offer stays", _index);
        return;
    }
    // Heroes one copy short of their transcendence are offered first.
    std::vector<const PlayerData*> candidates;
    for (const PlayerData* row : _list) {
        // Without a hero list there are no candidates, and the draw falls back to the whole of
        // _list.
        if (!m_UserInfo->PC) {
            break;
        }
        for (const SC_PC& pc : *m_UserInfo->PC) {
            // For a TranscendAmount of 10 only a hero with an Amount of exactly 9 qualifies; 8 or
            // 10 does not.
            if (pc.CardIndex == row->Player && pc.Amount + 1.0 == static_cast<double>(row->TranscendAmount)) {
                candidates.push_back(row);
                break;
            }
        }
    }
    const std::vector<const PlayerData*>& from = candidates.empty() ? _list : candidates;
    // from is never empty, as an empty _list has already returned, so size() - 1 is a valid last
    // index.
    const PlayerData* picked = from[static_cast<std::size_t>(VoUtil::RandomRange(0, static_cast<int>(from.size()) - 1))];
    *offers[_index - 1] = picked->Player;
}

// Without an account the result is false and _change is left as it was.
bool ServerInfo::Check_DiamondSubcribe(bool& _change)
{
    return m_UserInfo && PayDueSubscriptionDays(*m_UserInfo, _change);
}

void ServerInfo::Add_DiamondSubcribeMail(int _day)
{
    if (m_UserInfo) {
        AddSubscriptionMail(*m_UserInfo, _day);
    }
}
