#pragma once
// A live account for the in-game scene's tests and benchmarks: every hero of the shipped table at level 1,
// hero 13 owned and in the party (plus the other owned heroes given), the starting weapon and symbol.

#include <algorithm>
#include <memory>
#include <vector>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"

namespace playtest {

inline SC_UserInfo& MakeAccount(int chapter, int stage, int repeat, const std::vector<int>& alsoOwned = {})
{
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->Common->Chapter = chapter;
    account->Common->Stage = stage;
    account->Common->Repeat = repeat;
    account->Common->Equip_Weapon_Seq = "LSword_Iron";
    account->Common->Equip_Symbol_Seq = "Symbol_F_1";
    account->PC = std::make_shared<SC_UserInfo::PCList>();
    for (int id = 1; id <= 24; ++id) {
        SC_PC pc;
        pc.CardIndex = id;
        pc.Level = 1;
        pc.TranscendLevel = 0;
        pc.Equip = pc.AutoJoin = id == 13;
        pc.Obtained = id == 13 || std::find(alsoOwned.begin(), alsoOwned.end(), id) != alsoOwned.end();
        account->PC->push_back(pc);
    }
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    ServerInfo::Instance()->m_UserInfo = account;
    return *account;
}

}  // namespace playtest
