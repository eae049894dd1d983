/*
 * Runs the duel tab of the adventure menu: it loads the weekly board, counts down to the reset and
 * turns a tap on the matching button into a duel against a listed player or a built opponent. Set
 * starts the board load with RunUpdate off; BoardInfo switches it on once season and reset arrive,
 * and until then Update and OnClick_Matching do nothing. OnClick_Matching picks a player id and
 * requests that player's document, and Matched does the rest: opponent, ticket, save and the move
 * into combat. Places and points live in per-world statics, which DuelLobbyValues hands to the
 * duel.
 */
#include "social/AdventureTimePvP.h"

#include <algorithm>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "framework/WindowParts.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "data/MyValue.h"
#include "data/ePurpose.h"
#include "data/Table_Localization.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/FormatNumbers.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Single.h"
#include "framework/ToastManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "services/Backend.h"
#include "social/AdventureMenu.h"
#include "social/LobbyParts.h"
#include "social/PvPChangeDeck.h"
#include "social/PvPExplain.h"
#include "social/PvPSeasonReward.h"
#include "play/PvPLobbyBase.h"

namespace {

// A function-local static is built on first use, so the holder does not depend on the start-up
// order of source files. Build fills it, and Awake fills it again.
WorldStatic<engine::Ref<AdventureTimePvP>>& instance()
{
    static WorldStatic<engine::Ref<AdventureTimePvP>> ins;
    return ins;
}

// Without a loaded Common this counts as zero tickets, so matching is refused rather than failing
// on a null account.
int Tickets()
{
    const SC_Common* common = ServerInfo::Common();
    return common != nullptr ? common->Get_TicketAmount(eItem::PvPTicket) : 0;
}

void Toast(const char* key)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(Table_Localization::GetStringOrMissing(key));
    }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

std::string Text(const char* key)
{
    return Table_Localization::GetStringOrMissing(key);
}

// The pointer leads into the document's own hero list, so BuildOpponent can write levels through
// it; it holds only while that list is not changed. Null when the list is missing or has no such
// card.
SC_PC_ServerRead* Hero(SC_UserInfo_ServerRead& document, int cardIndex)
{
    if (!document.PC) {
        return nullptr;
    }
    for (SC_PC_ServerRead& hero : *document.PC) {
        if (hero.CardIndex == cardIndex) {
            return &hero;
        }
    }
    return nullptr;
}

}  // namespace

namespace {

/// What the running duel scores with: the lobby's places and points.
class DuelLobbyValues : public PvPLobbyBase {
public:
    int LobbyMyRank() const override { return AdventureTimePvP::MyRank(); }
    int LobbyEnemyRank() const override { return AdventureTimePvP::EnemyRank(); }
    int LobbyMyPoint() const override { return AdventureTimePvP::MyPoint(); }
};

}  // namespace

int& AdventureTimePvP::MyRank()
{
    static WorldStatic<int> value;
    return value.get();
}

int& AdventureTimePvP::MyPoint()
{
    static WorldStatic<int> value;
    return value.get();
}

int& AdventureTimePvP::EnemyRank()
{
    static WorldStatic<int> value;
    return value.get();
}

AdventureTimePvP* AdventureTimePvP::Instance()
{
    return instance().get().get();
}

AdventureTimePvP& AdventureTimePvP::Build(engine::SceneObject& group)
{
    // Added before the widgets because the buttons below bind their actions to this component's
    // address.
    auto& lobby = group.addComponent<AdventureTimePvP>();
    group.addComponent<DuelLobbyValues>();
    lobby.tf_myrankparent = &WindowParts::AddObject(group, "MyRankParent", {0.0f, 100.0f, 0.0f});
    engine::ui::ScrollView* scroll = nullptr;
    lobby.m_Grid = &LobbyParts::AddList(group, "ScrollView", {0.0f, -180.0f, 0.0f}, {620.0f, 440.0f}, {620.0f, 100.0f},
                                        1, true, 35, &scroll);
    lobby.m_Scrollview = scroll;
    lobby.label_season = &LobbyParts::AddLabel(group, "Label_Season", {-200.0f, 470.0f, 0.0f}, 220.0f, 22, 32);
    lobby.label_remaintime = &LobbyParts::AddLabel(group, "Label_RemainTime", {120.0f, 470.0f, 0.0f}, 300.0f, 22, 32);
    lobby.label_league = &LobbyParts::AddLabel(group, "Label_League", {-200.0f, 420.0f, 0.0f}, 200.0f, 24, 32);
    lobby.label_nextleague = &LobbyParts::AddLabel(group, "Label_NextLeague", {40.0f, 420.0f, 0.0f}, 240.0f, 20, 32);
    lobby.label_mypoint = &LobbyParts::AddLabel(group, "Label_MyPoint", {240.0f, 420.0f, 0.0f}, 140.0f, 22, 32);
    // The slots stand at x = -150, 0 and 150, in the order in which Set_Deck fills them from
    // PvPJoin1 to PvPJoin3.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Deck_" + std::to_string(i + 1);
        lobby.tfs_MydeckParent.emplace_back(
            &WindowParts::AddObject(group, name.c_str(), {-150.0f + 150.0f * static_cast<float>(i), 270.0f, 0.0f}));
    }
    lobby.label_ticket = &LobbyParts::AddLabel(group, "Label_Ticket", {-250.0f, -470.0f, 0.0f}, 120.0f, 24, 32);
    LobbyParts::AddButton(group, "Button_Rule", "Inven_Button", 120.0f, 64.0f, {-100.0f, -470.0f, 0.0f},
                          engine::Action<>(&lobby, &AdventureTimePvP::OnClick_Rule));
    LobbyParts::AddButton(group, "Button_ChangeDeck", "Inven_Button", 120.0f, 64.0f, {30.0f, -470.0f, 0.0f},
                          engine::Action<>(&lobby, &AdventureTimePvP::OnClick_ChagneDeck));
    LobbyParts::AddButton(group, "Button_Continuous", "Inven_Button", 80.0f, 64.0f, {150.0f, -470.0f, 0.0f},
                          engine::Action<>(&lobby, &AdventureTimePvP::ToggleContinuousPvP));
    engine::SceneObject& mark = WindowParts::AddObject(group, "ContinuousMark", {150.0f, -470.0f, 0.0f});
    LobbyParts::AddSprite(mark, "Card_Frame", "Sprite_Check", 40.0f, 40.0f, {0.0f, 0.0f, 0.0f}, 40);
    mark.setActive(false);
    lobby.go_ContinuousPvP = &mark;
    LobbyParts::AddButton(group, "Button_Matching", "Inven_Button", 140.0f, 64.0f, {260.0f, -470.0f, 0.0f},
                          engine::Action<>(&lobby, &AdventureTimePvP::OnClick_Matching));
    // Shares the place and size of the matching button. Its active state is also what
    // OnClick_Matching reads, so this object is both the picture of the lock and the gate itself;
    // Update keeps it current.
    engine::SceneObject& lock = WindowParts::AddObject(group, "MatchLock", {260.0f, -470.0f, 0.0f});
    LobbyParts::AddSprite(lock, "Inven_ButtonOff", "Sprite_Lock", 140.0f, 64.0f, {0.0f, 0.0f, 0.0f}, 45).setTouchable(true);
    lock.setActive(false);
    lobby.go_matchlock = &lock;
    // The duel group stays hidden until its tab is shown, so the lobby is known from its creation.
    instance().get() = engine::Ref<AdventureTimePvP>(&lobby);
    lobby.ReadTexts();
    return lobby;
}

void AdventureTimePvP::Awake()
{
    instance().get() = engine::Ref<AdventureTimePvP>(this);
    ReadTexts();
}

// Called from Build and again from Awake, so texts that were loaded in between are picked up by
// the second call.
void AdventureTimePvP::ReadTexts()
{
    const Table_Localization* texts = Table_Localization::Instance();
    // The week's time pattern comes with the shop's texts; until then the plain time-span form.
    remaintimestring = texts != nullptr && texts->dic_Local.count("RemainTimeSpan_Korean") != 0
                           ? texts->Get_String("RemainTimeSpan")
                           : std::string("c");
    settleseason = Text("SettleSeason");
}

void AdventureTimePvP::Set()
{
    if (go_ContinuousPvP) {
        go_ContinuousPvP->setActive(MyValue::ContinuousPvP());
    }
    Initiate();
    for (const auto* label : {&label_remaintime, &label_league, &label_nextleague, &label_mypoint}) {
        SetText(*label, "");
    }
    // Must be off before the request below. BoardInfo turns it on, and clearing it afterwards
    // would undo an answer that came back at once.
    RunUpdate = false;
    Set_UI(MyValue::PvPLeaderBoard, 100,
           engine::Action<int, const std::optional<engine::DateTime>&>(this, &AdventureTimePvP::BoardInfo));
    Set_Ticket();
    Set_Deck();
    const ServerInfo* server = ServerInfo::Instance();
    if (server->m_UserInfo && server->m_UserInfo->PvPRewardDisplay) {
        if (PvPSeasonReward* reward = PvPSeasonReward::Instance()) {
            reward->Set();
        }
    }
}

void AdventureTimePvP::Set_Ticket()
{
    SetText(label_ticket, VoUtil::GetStringNum(Tickets(), true));
}

void AdventureTimePvP::BoardInfo(int version, const std::optional<engine::DateTime>& reset)
{
    RunUpdate = true;
    if (SC_Common* common = ServerInfo::Common()) {
        common->Set_LastSeason(version);
    }
    SetText(label_season, VoUtil::Format(Text("RemainSeasonTime"), version));
    // With no reset given, the week's end becomes the present moment; the next Update then finds
    // no time left and rolls over to a new week, which begins locked.
    ResetTime = reset.value_or(ServerInfo::ServerTime());
    const int league = MyValue::Get_League(MyPoint());
    SetText(label_league, VoUtil::Format(Text("League_Count"), league));
    // League 6 still shows the points needed for league 7; from league 7 on the label stays empty.
    SetText(label_nextleague, league <= 6 ? VoUtil::Format(Text("NextLeague_Count"), MyValue::Get_LeaguePoint(league + 1))
                                          : std::string());
    SetText(label_mypoint, VoUtil::Format(Text("LeaguePoint_Count"), MyPoint()));
    // In continuous mode with a ticket in hand, matching is started by a timer instead of a tap.
    // OneCheck stops a second board arrival from scheduling another match while one is pending,
    // and Matched clears it. Running out of tickets switches the mode off and hides its mark.
    if (MyValue::ContinuousPvP() && Tickets() >= 1 && !OneCheck) {
        OneCheck = true;
        if (VoCoroutineSGT* timer = Single::Coroutine()) {
            timer->WaitTime(engine::Action<>(this, &AdventureTimePvP::OnClick_Matching), 2.0f, false);
        }
    } else if (Tickets() < 1) {
        MyValue::ContinuousPvP() = false;
        if (go_ContinuousPvP) {
            go_ContinuousPvP->setActive(false);
        }
    }
}

void AdventureTimePvP::Update()
{
    if (!RunUpdate) {
        return;
    }
    engine::TimeSpan left = ResetTime - ServerInfo::ServerTime();
    // The week rolls over locally, without waiting for a new board: the end moves seven days ahead
    // of the server clock and the time left is taken again, so the checks below never see a
    // negative span.
    if (left.Ticks() <= 0) {
        ResetTime = ServerInfo::ServerTime().AddDays(7);
        left = ResetTime - ServerInfo::ServerTime();
    }
    const double minutes = left.TotalMinutes();
    // A full week is 7 * 24 * 60 = 10080 minutes, so matching is closed for the first 30 minutes
    // (10080 - 10050) and for the last 30. With 10060 minutes left it is still locked, with 5000
    // it is open.
    const bool locked = minutes <= 30.0 || minutes >= 10050.0;
    if (go_matchlock && go_matchlock->activeSelf() != locked) {
        go_matchlock->setActive(locked);
    }
    if (locked) {
        SetText(label_remaintime, settleseason);
        return;
    }
    std::string text;
    // The pattern comes from a text table, so it may not parse; the constant form "c" then takes
    // its place and the countdown keeps running.
    try {
        text = formatting::timeSpanText(left, remaintimestring);
    } catch (const std::invalid_argument&) {
        text = formatting::timeSpanText(left, "c");
    }
    SetText(label_remaintime, text);
}

void AdventureTimePvP::Set_Deck()
{
    const SC_Common* common = ServerInfo::Common();
    const int deck[3] = {common != nullptr ? common->PvPJoin1 : 0, common != nullptr ? common->PvPJoin2 : 0,
                         common != nullptr ? common->PvPJoin3 : 0};
    for (std::size_t i = 0; i < tfs_MydeckParent.size() && i < 3; ++i) {
        engine::SceneObject* parent = tfs_MydeckParent[i].get();
        if (parent == nullptr) {
            continue;
        }
        PCPrefab* slot = nullptr;
        // A slot keeps its first portrait and only gets a new card number afterwards, so repeated
        // calls do not stack clones under the parent.
        if (parent->transform().childCount() > 0) {
            slot = parent->transform().getChild(0)->gameObject().getComponent<PCPrefab>();
        } else {
            slot = VoUtil::Get_Clone<PCPrefab>(go_pcprefab, &parent->transform());
        }
        if (slot != nullptr) {
            slot->Set_PvPDeck(deck[i]);
        }
    }
}

void AdventureTimePvP::OnClick_Rule()
{
    if (PvPExplain* rules = PvPExplain::Instance()) {
        rules->Set();
    }
}

void AdventureTimePvP::OnClick_ChagneDeck()
{
    if (PvPChangeDeck* deck = PvPChangeDeck::Instance()) {
        deck->Set();
    }
}

// Only flips the mode and its mark. The timed match is scheduled in BoardInfo, so switching on
// here takes effect when the next board arrives.
void AdventureTimePvP::ToggleContinuousPvP()
{
    MyValue::ContinuousPvP() = !MyValue::ContinuousPvP();
    if (go_ContinuousPvP) {
        go_ContinuousPvP->setActive(MyValue::ContinuousPvP());
    }
}

// Mixes a rarer pick from well above the player with a usual pick from close by. R counts from 1,
// so the player's own index is R - 1, and that entry can be drawn too; Matched then builds an
// opponent instead. For size 10 and R = 5, three times in ten the index lies in 0..2, otherwise in
// 3..8.
std::optional<std::size_t> AdventureTimePvP::ChooseIndex(std::size_t size, int R)
{
    if (size == 0) {
        return std::nullopt;
    }
    const int last = static_cast<int>(size) - 1;
    int index = 0;
    if (R >= 2 && VoUtil::RandomTrue(0.3f)) {
        index = VoUtil::RandomRange(0, std::max(0, R - 3));
    } else {
        // Starts at the entry directly above the player. The last entry is left out unless the
        // start already lies on it, as in a list of one, where lo and the upper bound are both 0.
        const int lo = std::clamp(R - 2, 0, last);
        index = VoUtil::RandomRange(lo, std::max(lo, last - 1));
    }
    return static_cast<std::size_t>(std::clamp(index, 0, last));
}

void AdventureTimePvP::BuildOpponent(SC_UserInfo_ServerRead& document, bool easy)
{
    if (!document.Common) {
        document.Common = std::make_shared<SC_Common_ServerRead>();
    }
    SC_Common_ServerRead& common = *document.Common;
    common.PvPJoin1 = 13;
    common.PvPJoin2 = VoUtil::RandomRange(1, 12);
    common.PvPJoin3 = VoUtil::RandomRange(14, 24);
    common.ProfileName = "AI_" + std::to_string(VoUtil::RandomRange(1, 999999));
    const SC_PC_ServerRead* main = Hero(document, 13);
    // Hero 13 sets the measure and keeps its own level. A document without that hero, or with a
    // level below 1, counts as level 1.
    const int base = main != nullptr ? std::max(1, main->Level) : 1;
    const bool strong = VoUtil::RandomTrue(0.3f) && !easy;
    int low = base;
    // A weak opponent's companions range from a lowered floor up to the base: base 50 with d = 20
    // gives 30..50, while base 15 with d = 20 would give -5 and is held at 1. A strong one at base
    // 50 gets 50..60. The easy flag rules out strong.
    if (!strong) {
        const int d = VoUtil::RandomRange(10, 40);
        low = base - d <= 1 ? 1 : base - d;
    }
    for (const int id : {common.PvPJoin2, common.PvPJoin3}) {
        const int level = strong ? VoUtil::RandomRange(base, base + 10) : VoUtil::RandomRange(low, base);
        // A companion that the document does not hold stays in the deck, but its level is not
        // written.
        if (SC_PC_ServerRead* hero = Hero(document, id)) {
            hero->Level = level;
        }
    }
}

// The threshold is drawn anew on each call, so two losses in a row give an easy duel one time in
// three, three losses two times in three, and four or more every time.
bool AdventureTimePvP::EasyFlag(int questId, int lost)
{
    return questId == 24 || lost >= VoUtil::RandomRange(2, 4);
}

void AdventureTimePvP::OnClick_Matching()
{
    if (!RunUpdate || (go_matchlock && go_matchlock->activeSelf())) {
        return;
    }
    const SC_Common* common = ServerInfo::Common();
    if (common == nullptr || common->PvPJoin1 <= 0 || common->PvPJoin2 <= 0 || common->PvPJoin3 <= 0) {
        Toast("NotEnoughHeroCount");
        return;
    }
    if (Tickets() < 1) {
        Toast("LackTicket");
        return;
    }
    const std::optional<std::size_t> chosen = ChooseIndex(list_arounduser.size(), m_iMyAroundPlace);
    const bool easy = EasyFlag(common->QuestID, world().prefs().getInt("PvPLose", 0));
    // The player's own id is the default and doubles as the mark for a built opponent: it stays
    // when the list is empty or the duel is to be easy, and Matched recognises it.
    std::string id = ServerInfo::Backend().playerId();
    int enemyRank = -1;
    if (chosen && !easy) {
        id = list_arounduser[*chosen].PlayerId;
        enemyRank = list_arounduser[*chosen].Position + 1;
    }
    // The answer may come after the lobby is gone, so the callback holds a Ref and tests it;
    // without a lobby the match is dropped and no ticket is spent.
    const engine::Ref<AdventureTimePvP> self(this);
    ServerInfo::Instance()->Get_OtherPlayerInfo(id, [self, id, enemyRank, easy](const SC_UserInfo_ServerRead& document) {
        if (self) {
            self->Matched(id, enemyRank, easy, document);
        }
    });
}

void AdventureTimePvP::Matched(const std::string& id, int enemyRank, bool easy, SC_UserInfo_ServerRead document)
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial24, 1);
    }
    EnemyRank() = enemyRank;
    // A player who has not filled all three deck places cannot be fought as they are, so their
    // document is rebuilt in the same way as the player's own, and the rank becomes -1.
    const bool emptySlot = !document.Common || document.Common->PvPJoin1 <= 0 || document.Common->PvPJoin2 <= 0 ||
                           document.Common->PvPJoin3 <= 0;
    if (id == ServerInfo::Backend().playerId() || emptySlot) {
        BuildOpponent(document, easy);
        EnemyRank() = -1;
    }
    ServerInfo* server = ServerInfo::Instance();
    // The document is moved from here, so anything that reads or rewrites it has to come earlier.
    server->m_EnemyUserInfo = std::make_shared<SC_UserInfo_ServerRead>(std::move(document));
    if (server->m_UserInfo) {
        server->m_UserInfo->Sub_Money(eItem::PvPTicket, 1.0);
    }
    // Redrawn after the deduction so that the label shows the new amount. The save follows both,
    // and the opponent and EnemyRank are in place before GoPvP starts the duel.
    Set_Ticket();
    ServerSaveBase::Send_ServerSave();
    OneCheck = false;
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->GoPvP(MyRank(), EnemyRank());
    }
    if (AdventureMenu* menu = AdventureMenu::Instance()) {
        menu->OnClick_Close();
    }
}
