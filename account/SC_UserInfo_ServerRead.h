#pragma once
// The account document in its wire form: the player's own as downloaded, or another player's (the
// duel opponent's, a profile's).

#include <memory>
#include <string>
#include <vector>

#include "account/SC_AdventureData_ServerRead.h"
#include "account/SC_ChapterRewardInfo_ServerRead.h"
#include "account/SC_Common_ServerRead.h"
#include "account/SC_Equipment_ServerRead.h"
#include "account/SC_Inventory_ServerRead.h"
#include "account/SC_Mail_ServerRead.h"
#include "account/SC_Mission_ServerRead.h"
#include "account/SC_PC_ServerRead.h"
#include "account/SC_Relic_ServerRead.h"
#include "account/SC_SeasonPass_ServerRead.h"
#include "account/SC_Shop_ServerRead.h"
#include "data/OrderedDictionary.h"

/// A downloaded account document. A section member is null when the document lacks it.
class SC_UserInfo_ServerRead {
public:
    using EquipmentMap = OrderedDictionary<std::string, SC_Equipment_ServerRead>;
    using RelicMap = OrderedDictionary<std::string, SC_Relic_ServerRead>;
    using PCList = std::vector<SC_PC_ServerRead>;
    using MailList = std::vector<SC_Mail_ServerRead>;
    using AdventureMap = OrderedDictionary<std::string, std::vector<SC_AdventureData_ServerRead>>;
    using ChapterRewardList = std::vector<SC_ChapterRewardInfo_ServerRead>;

    std::shared_ptr<SC_Common_ServerRead> Common;
    std::shared_ptr<EquipmentMap> Weapons;
    std::shared_ptr<EquipmentMap> Symbols;
    std::shared_ptr<RelicMap> Relics;
    std::shared_ptr<PCList> PC;
    std::shared_ptr<SC_Mission_ServerRead> Missions;
    std::shared_ptr<MailList> Mail;
    std::shared_ptr<SC_Inventory_ServerRead> Inventory;
    std::shared_ptr<AdventureMap> Adventure;
    std::shared_ptr<SC_SeasonPass_ServerRead> SeasonPass;
    std::shared_ptr<ChapterRewardList> ChapterRewardInfo;
    std::shared_ptr<SC_Shop_ServerRead> Shop;
    /// Filled by the back-end; never sent by the game.
    bool PvPRewardDisplay = false;
    int NewPvPPoint = 0;
    int NewPvPRank = 0;
};
