#pragma once
// The live account of the signed-in player, with its twelve saved sections.

#include <memory>
#include <string>
#include <vector>

#include "account/SC_AdventureData.h"
#include "account/SC_ChapterRewardInfo.h"
#include "account/SC_Common.h"
#include "account/SC_Equipment.h"
#include "account/SC_Inventory.h"
#include "account/SC_Mail.h"
#include "account/SC_Mission.h"
#include "account/SC_PC.h"
#include "account/SC_Relic.h"
#include "account/SC_SeasonPass.h"
#include "account/SC_Shop.h"
#include "data/OrderedDictionary.h"
#include "data/eItem.h"

/// The live account, held by ServerInfo for the whole run and changed in place. A section is null
/// while the account lacks it (a new record has every section null, the flag false, both numbers 0).
class SC_UserInfo {
public:
    using EquipmentMap = OrderedDictionary<std::string, SC_Equipment>;
    using RelicMap = OrderedDictionary<std::string, SC_Relic>;
    using PCList = std::vector<SC_PC>;
    using MailList = std::vector<SC_Mail>;
    using AdventureMap = OrderedDictionary<std::string, std::vector<SC_AdventureData>>;
    using ChapterRewardList = std::vector<SC_ChapterRewardInfo>;

    /// Section a1_Common.
    std::shared_ptr<SC_Common> Common;
    /// Section a3_Weapon: weapons keyed by their ePcWeapon name.
    std::shared_ptr<EquipmentMap> Weapons;
    /// Section a4_Symbol: symbols keyed by their ePcSymbol name.
    std::shared_ptr<EquipmentMap> Symbols;
    /// Section a5_Relic: relics keyed by their eRelic name.
    std::shared_ptr<RelicMap> Relics;
    /// Section a2_PC: one entry per hero.
    std::shared_ptr<PCList> PC;
    /// Section a6_Mission.
    std::shared_ptr<SC_Mission> Missions;
    /// Section a7_Mail.
    std::shared_ptr<MailList> Mail;
    /// Section a8_Inventory.
    std::shared_ptr<SC_Inventory> Inventory;
    /// Section a9_Adventure: "TimeAttack" and "GolVolAttack" stage records.
    std::shared_ptr<AdventureMap> Adventure;
    /// Section a10_SeasonPass.
    std::shared_ptr<SC_SeasonPass> SeasonPass;
    /// Section a11_ChapterRewardInfo: chapter rewards already taken (may stay null).
    std::shared_ptr<ChapterRewardList> ChapterRewardInfo;
    /// Section a12_Shop.
    std::shared_ptr<SC_Shop> Shop;
    /// The result popup of the last weekly duel season is due (read only, never saved).
    bool PvPRewardDisplay = false;
    /// The player's duel points in that result (read only).
    int NewPvPPoint = 0;
    /// The player's final rank in that result (read only).
    int NewPvPRank = 0;

    /// Whether the account holds at least `_money` of the kind (currencies, draw tickets, side-mode
    /// tickets free + bought); false for every other kind, the bought tickets and resurrection items.
    bool Enough_Money(eItem _type, double _money) const;
    /// Spends `_money` of the kind (never refuses; callers test Enough_Money). Ticket kinds use the
    /// whole part; gold keeps 1 when the whole balance is spent; side-mode tickets come from the free
    /// count as far as it holds, the rest from the bought count. Backs up gold and volts, redraws the
    /// HUD and marks Common on every call.
    void Sub_Money(eItem _type, double _money);
    /// Grants `_money` of the kind (ticket kinds: the whole part). Backs up gold and volts, redraws
    /// the HUD and the shop page, and marks Common on every call.
    void Add_Money(eItem _type, double _money);
    /// Adds copies to the hero with that card index and sets it obtained; nothing without a hero
    /// list or such a hero. Marks nothing.
    void Add_PC(int _cardindex, double _amount);
    /// Whether the chapter reward of that repeat, chapter and stage is still to be taken.
    bool CanGetChapterReward(int _repeat, int _chapter, int _state) const;
    /// Records that reward as taken (once) and marks a11_ChapterRewardInfo.
    void Set_ChapterReward(int _repeat, int _chapter, int _state);

private:
    /// The draw counter of a draw-ticket kind, or null (no such counter).
    SC_Drawlots* DrawlotsOf(eItem _type) const;
    /// Backup, HUD and shop redraw, then the Common mark, after a money operation.
    void AfterMoney(eItem _type, bool bAdd) const;
};
