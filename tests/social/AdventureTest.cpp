// The adventure menu, the kill-count lobbies, the duel lobby with its matching, the deck editor, the
// rules and the season reward.

#include <gtest/gtest.h>

#include <algorithm>

#include "SocialTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Player.h"
#include "engine/core/Preferences.h"
#include "engine/ui/CenterOnChild.h"
#include "framework/PopupManager.h"
#include "framework/RandomSource.h"
#include "growth/PCPrefab.h"
#include "social/AdventureKillCountTab.h"
#include "social/AdventureMenu.h"
#include "social/AdventureTimePvP.h"
#include "social/PvPChangeDeck.h"
#include "social/PvPExplain.h"
#include "social/PvPSeasonReward.h"
#include "social/TimeAttackCard.h"

namespace {

using socialtest::SocialTest;
using Json = nlohmann::ordered_json;

// Fixes the server clock at noon on 10 March 2026 and gives the last ticket reset the same moment,
// so opening the menu resets no tickets until a test moves the clock.
class AdventureTest : public SocialTest {
protected:
    AdventureTest()
    {
        ServerInfo::ServerTime() = engine::DateTime(2026, 3, 10, 12, 0, 0);
        // Copied from the clock, so it must follow the line that sets it; in the other order the
        // two dates could differ and the first Set would reset the tickets.
        Common().TicketResetTime = ServerInfo::ServerTime();
    }
    AdventureMenu& Menu() { return *AdventureMenu::Instance(); }
    // Appends one stage record to the list under `key`, creating the map and the list on first
    // use. `kills` carries two facts: 25 means cleared with a best of 25, 0 means cleared with a
    // best of 0, and -1 means not cleared, with the best lifted to 0. Calling it twice for one id
    // leaves two records.
    void Clear(const char* key, int id, int kills)
    {
        if (!Account().Adventure) {
            Account().Adventure = std::make_shared<SC_UserInfo::AdventureMap>();
        }
        if (Account().Adventure->Find(key) == nullptr) {
            Account().Adventure->TryAdd(key, {});
        }
        SC_AdventureData entry;
        entry.ID = id;
        entry.IsClear = kills >= 0;
        entry.BestMonsterKillQuantity = std::max(0, kills);
        Account().Adventure->Find(key)->push_back(entry);
    }
};

TEST_F(AdventureTest, TheFreeTicketsResetOnANewServerDate)
{
    // Nine is above the five that a reset gives, so a wrongly run reset or a cap at five would
    // both show.
    Common().TimeAttack_Ticket = 9;
    Common().TimeAttack_BuyTicket = 2;
    Menu().Set();
    Menu().OnClick_Close();
    EXPECT_EQ(Common().TimeAttack_Ticket, 9);
    // Without a reset, opening and closing the menu marks no section for saving.
    EXPECT_TRUE(Pending().empty());

    // The rule goes by calendar date, not by elapsed hours: 23:59 on the same day resets nothing,
    // and two minutes later, past midnight, it does. The rows depend on their order, because
    // TicketResetTime is not put back between them and each row is judged against what the one
    // before it left.
    const struct {
        engine::DateTime now;
        bool reset;
    } days[] = {{engine::DateTime(2026, 3, 10, 23, 59, 0), false},
                {engine::DateTime(2026, 3, 11, 0, 1, 0), true},
                {engine::DateTime(2027, 3, 11, 0, 1, 0), true}};  // the same date a year later
    for (const auto& day : days) {
        Common().TimeAttack_Ticket = Common().PVP_Ticket = Common().GolVolAttack_Ticket = 9;
        ServerInfo::ServerTime() = day.now;
        EXPECT_EQ(AdventureMenu::Check_TicketReset(), day.reset);
        EXPECT_EQ(Common().TimeAttack_Ticket, day.reset ? 5 : 9);
        EXPECT_EQ(Common().PVP_Ticket, day.reset ? 5 : 9);
        // Bought tickets are outside the daily reset: the two stay two in each row.
        EXPECT_EQ(Common().TimeAttack_BuyTicket, 2);
        EXPECT_EQ(IsPending(eServerSave::a1_Common), day.reset);
        // Empties the pending list, so that IsPending in the next row reports that row's reset
        // alone.
        ServerSaveBase::Clear_ServerSave();
    }
}

TEST_F(AdventureTest, OpeningTheMenuSendsWhatWasMarkedBefore)
{
    // In place before the menu opens, so that the send made by Set is recorded.
    accounttest::RecordedBackend recorded(world());
    // Marked before Set on purpose: the test shows that opening the menu flushes a mark left by
    // earlier play, without waiting for a later save.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    Menu().Set();
    // The save does not complete inside Set, so answers are given until the recorder holds a
    // section, with 50 as the bound that keeps a missing save from hanging the test.
    EXPECT_TRUE(AnswerUntil([&recorded] { return !recorded.SentSections().empty(); }, 50));
    EXPECT_EQ(recorded.SentSections(), (std::vector<int>{1}));
}

TEST_F(AdventureTest, TheSweepCountStaysWithinOneAndTheTicketsHeld)
{
    Menu().Set();
    int swept = 0;
    // The callback is kept by the popup until Button_Sweeping is tapped. It writes to a local by
    // reference, which holds because that tap comes before the test ends.
    Menu().OpenSweeping("Expedition_TimeAttack_ScrollIcon", 3, [&swept](int n) { swept = n; });
    // Five taps with three tickets: the count goes 1, 2, 3 and then stays at 3.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Add"));
    }
    EXPECT_EQ(Menu().lable_count2->text(), "3");
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Min"));
    // Min has already brought the count to 1, so this Sub tests the lower bound: it must not reach
    // 0.
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Sub"));
    EXPECT_EQ(Menu().iAccumCount, 1);
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Max"));
    // Confirming hands the count, 3 after Max, to the callback and closes the popup.
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Sweeping"));
    EXPECT_EQ(swept, 3);
    EXPECT_FALSE(Menu().gos_clearPopup->activeSelf());
}

TEST_F(AdventureTest, LockedStagesNameTheirCondition)
{
    // An unlock value packs two numbers: chapters count in steps of 10000 and repeats in steps of
    // 100000000. So 200030000 reads as 2 repeats and 3 chapters, and a part that is zero is left
    // out of the text.
    const struct {
        int unlock;
        const char* text;
    } cases[] = {{3 * 10000, "3챕터 클리어 오픈"}, {2 * 100000000, "2반복 후 오픈"}, {2 * 100000000 + 3 * 10000, "2반복 3챕터 클리어 오픈"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeAttackCard::ConditionText(c.unlock, true), c.text);
    }
    // With the second argument false the same unlock value gives the per-kill reward caption
    // instead of a condition.
    EXPECT_EQ(TimeAttackCard::ConditionText(3 * 10000, false), Text("RewardPerOne"));
    EXPECT_EQ(TimeAttackCard::Get_Condition(), 1);  // a fresh account
}

TEST_F(AdventureTest, ASweepPaysThePerKillRewardsTimesTheBestKillsWithTheRelicBonus)
{
    Common().MaxRepeat = 2;
    Common().MaxChapter = 3;
    Common().TimeAttack_Ticket = 5;
    Account().Relics = std::make_shared<SC_UserInfo::RelicMap>();
    SC_Relic relic;
    relic.Level = 5;  // 5 + 5 x 1 = 10 %
    relic.Obtained = true;
    Account().Relics->TryAdd("Relic_TimeattackWeaponStone", relic);
    // Three kinds of record for the sweeps below: stage 8 with kills to multiply, stage 1 cleared
    // with none, and stage 2 tried but not cleared.
    Clear(MyValue::Adventure_TimeAttack, 8, 25);  // 40 stones of each kind per kill
    Clear(MyValue::Adventure_TimeAttack, 1, 0);
    Clear(MyValue::Adventure_TimeAttack, 2, -1);  // never cleared
    Menu().Set();
    // Card names and list positions count from 0 while table indexes count from 1, so Card_1 is
    // stage 2 and list position 7 is stage 8.
    ASSERT_TRUE(ui.tap("AdventureMenu/TimeAttack/ScrollView/Grid/Card_1"));
    EXPECT_EQ(AdventureKillCountTab::Selected(true)->Get_TableData()->Index, 2);
    Menu().m_TimeAttack->list_TimeAttackCard[7]->Select();
    EXPECT_EQ(AdventureKillCountTab::Selected(true)->Get_TableData()->Index, 8);
    // A middle stage is centred, the first ones scroll the list to its start.
    EXPECT_NE(world().find("AdventureMenu/TimeAttack/ScrollView/Grid")->getComponent<engine::ui::CenterOnChild>(), nullptr);
    // Opens the popup at 1; the two Add taps then make it 3 sweeps.
    ASSERT_TRUE(ui.tap("AdventureMenu/TimeAttack/Button_Sweeping"));
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Add"));
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Add"));
    // Drops the marks made so far, so that the a6_Mission mark checked below comes from the sweep
    // itself.
    ServerSaveBase::Clear_ServerSave();
    ASSERT_TRUE(ui.tap("AdventureMenu/ClearPopup/Button_Sweeping"));
    // 25 kills x 40 stones x 3 sweeps = 3000, and the 10 % of the weapon-stone relic adds 300.
    EXPECT_DOUBLE_EQ(Common().Money_WeaponStone, 3300.0);
    EXPECT_DOUBLE_EQ(Common().Money_SymbolStone, 3000.0);  // no symbol-stone relic
    // One ticket for each sweep: 5 - 3 = 2.
    EXPECT_EQ(Common().TimeAttack_Ticket, 2);
    EXPECT_TRUE(IsPending(eServerSave::a6_Mission));

    // Best 0 pays 0 and still spends; a stage never cleared spends nothing.
    AdventureKillCountTab& tab = *Menu().m_TimeAttack;
    // Stage 1 counts as cleared although its best is 0, so the ticket goes from 2 to 1 while the
    // stones stay at 3300.
    tab.list_TimeAttackCard[0]->Select();
    tab.Sweeping(1);
    EXPECT_EQ(Common().TimeAttack_Ticket, 1);
    EXPECT_DOUBLE_EQ(Common().Money_WeaponStone, 3300.0);
    tab.list_TimeAttackCard[1]->Select();
    tab.Sweeping(1);
    EXPECT_EQ(Toast(), Text("NeedClear"));
    EXPECT_EQ(Common().TimeAttack_Ticket, 1);
    // Stage 2 is still selected and still not cleared, yet two sweeps with one ticket answer with
    // the ticket message: the tickets are checked before the clear.
    tab.Sweeping(2);
    EXPECT_EQ(Toast(), Text("LackTicket"));
}

// Adds the duel lobby, a complete deck and opponent documents. A test starts without a full deck
// and calls FullDeck itself, which the refusal test relies on.
class DuelTest : public AdventureTest {
protected:
    // The menu instance is asked for before the lobby's; the result is dropped, as only that order
    // is wanted.
    AdventureTimePvP& Lobby()
    {
        Menu();
        return *AdventureTimePvP::Instance();
    }
    void FullDeck()
    {
        Common().PvPJoin1 = 13;
        Common().PvPJoin2 = 2;
        Common().PvPJoin3 = 15;
    }
    /// A document of 24 heroes of level `level`; `deck` false leaves its deck empty.
    static SC_UserInfo_ServerRead Document(int level, bool deck)
    {
        SC_UserInfo_ServerRead document;
        document.Common = std::make_shared<SC_Common_ServerRead>();
        if (deck) {
            document.Common->PvPJoin1 = 13;
            document.Common->PvPJoin2 = 3;
            document.Common->PvPJoin3 = 16;
        }
        document.PC = std::make_shared<SC_UserInfo_ServerRead::PCList>();
        // The ids run upwards from 1 without gaps, so hero `id` sits at position id - 1. The
        // checks on a built opponent index the list that way, for example position 12 for hero 13.
        for (int id = 1; id <= 24; ++id) {
            SC_PC_ServerRead hero;
            hero.CardIndex = id;
            hero.Level = level;
            document.PC->push_back(hero);
        }
        return document;
    }
};

// A week has 10080 minutes. Matching is locked for the last 30 of them and for the first 30 after
// a reset, when 10050 or more remain. Both limits are inclusive: 30 and 10050 are locked, 31 and
// 10049 are open.
TEST_F(DuelTest, TheWeekTimerLocksMatchingAroundTheResetAndMovesOnAPastOne)
{
    AdventureTimePvP& lobby = Lobby();
    lobby.RunUpdate = true;
    const struct {
        double minutes;
        bool locked;
    } cases[] = {{30.0, true}, {31.0, false}, {10049.0, false}, {10050.0, true}};
    for (const auto& c : cases) {
        // The reset is placed relative to a clock that stands still and Update is called directly,
        // so no frame time shifts a row across its limit.
        lobby.ResetTime = ServerInfo::ServerTime().AddMinutes(c.minutes);
        lobby.Update();
        EXPECT_EQ(lobby.go_matchlock->activeSelf(), c.locked) << c.minutes;
        // The settling text replaces the countdown in exactly the rows where the lock is shown.
        EXPECT_EQ(lobby.label_remaintime->text() == lobby.settleseason, c.locked) << c.minutes;
    }
    // The new reset is a week from now, not a week from the old one, which would come out five
    // minutes earlier.
    lobby.ResetTime = ServerInfo::ServerTime().AddMinutes(-5.0);
    lobby.Update();
    EXPECT_EQ(lobby.ResetTime, ServerInfo::ServerTime().AddDays(7));
}

TEST_F(DuelTest, TheLeagueAndTheNextLeagueFollowThePoints)
{
    AdventureTimePvP& lobby = Lobby();
    // MyPoint is static and read by BoardInfo, so it has to be set before each call; the league is
    // not passed in.
    AdventureTimePvP::MyPoint() = 1000;
    lobby.BoardInfo(13, ServerInfo::ServerTime().AddDays(3));
    EXPECT_EQ(lobby.label_league->text(), VoUtil::Format(Text("League_Count"), 1));
    EXPECT_EQ(lobby.label_nextleague->text(), VoUtil::Format(Text("NextLeague_Count"), 1500));
    // BoardInfo also stores the season it was given, here 13, in the account.
    EXPECT_EQ(Common().LastPvPSeason, 13);
    AdventureTimePvP::MyPoint() = 9000;
    lobby.BoardInfo(13, ServerInfo::ServerTime().AddDays(3));
    // 9000 points reach league 7, which has no league above it, so the next-league label is
    // emptied instead of keeping the 1500 of the first call.
    EXPECT_EQ(lobby.label_league->text(), VoUtil::Format(Text("League_Count"), 7));
    EXPECT_EQ(lobby.label_nextleague->text(), "");
}

// The draw depends on the player's place, but the place may lie far outside the list, such as 5000
// against a list of 1. Whatever it is, the index must stay below the size, since it is used to
// pick from the list.
TEST_F(DuelTest, MatchingNeverLeavesTheAroundMeList)
{
    // A fixed seed makes the draws repeat from run to run, so a failure can be reproduced with the
    // size and place it prints.
    RandomSource::Seed(46);
    const std::size_t sizes[] = {1, 2, 3, 10, 100};
    const int places[] = {1, 2, 3, 6, 50, 101, 5000};  // top, near the top, middle, far down
    for (const std::size_t size : sizes) {
        for (const int place : places) {
            for (int i = 0; i < 60; ++i) {
                const std::optional<std::size_t> index = AdventureTimePvP::ChooseIndex(size, place);
                ASSERT_TRUE(index.has_value());
                ASSERT_LT(*index, size) << "size " << size << " place " << place;
            }
        }
    }
    EXPECT_FALSE(AdventureTimePvP::ChooseIndex(0, 4).has_value());  // empty: a built opponent
}

// One loss changes nothing, two give the easy flag in about a third of the draws, three in about
// two thirds, and four make it certain. The bands leave room for chance: of 600 draws, two losses
// may give 150 to 252 easy ones.
TEST_F(DuelTest, LossesInARowGiveTheEasyOdds)
{
    RandomSource::Seed(7);
    const struct {
        int lost;
        double low;
        double high;
    } cases[] = {{0, 0.0, 0.0}, {1, 0.0, 0.0}, {2, 0.25, 0.42}, {3, 0.58, 0.75}, {4, 1.0, 1.0}};
    for (const auto& c : cases) {
        int easy = 0;
        for (int i = 0; i < 600; ++i) {
            easy += AdventureTimePvP::EasyFlag(1, c.lost) ? 1 : 0;
        }
        EXPECT_GE(easy / 600.0, c.low) << c.lost;
        EXPECT_LE(easy / 600.0, c.high) << c.lost;
    }
    // A first argument of 24 gives the easy flag without any loss.
    EXPECT_TRUE(AdventureTimePvP::EasyFlag(24, 0));
}

// The second hero comes from 1 to 12 and the third from 14 to 24, so neither can repeat the main
// hero 13 or the other. Easy companions stay at or below the main hero's level 20, strong ones may
// reach 30.
TEST_F(DuelTest, ABuiltOpponentHasTheFixedMainHeroAndWeakOrStrongCompanions)
{
    RandomSource::Seed(3);
    for (int i = 0; i < 50; ++i) {
        for (const bool easy : {true, false}) {
            // Built anew for each draw because BuildOpponent writes into it: the deck, the name
            // and the companions' levels would otherwise carry over.
            SC_UserInfo_ServerRead document = Document(20, false);
            AdventureTimePvP::BuildOpponent(document, easy);
            const SC_Common_ServerRead& c = *document.Common;
            EXPECT_EQ(c.PvPJoin1, 13);
            EXPECT_GE(c.PvPJoin2, 1);
            EXPECT_LE(c.PvPJoin2, 12);
            EXPECT_GE(c.PvPJoin3, 14);
            EXPECT_LE(c.PvPJoin3, 24);
            // rfind with position 0 matches at the start only, so this is a prefix test.
            EXPECT_EQ(c.ProfileName.rfind("AI_", 0), 0u);
            for (const int id : {c.PvPJoin2, c.PvPJoin3}) {
                const int level = (*document.PC)[static_cast<std::size_t>(id - 1)].Level;
                EXPECT_GE(level, easy ? 1 : 1);
                EXPECT_LE(level, easy ? 20 : 30);
            }
            // The main hero's own level is left as the document had it.
            EXPECT_EQ((*document.PC)[12].Level, 20);
        }
    }
    // A document without hero 13 builds from level 1; missing companions are skipped.
    SC_UserInfo_ServerRead bare;
    // The builder has to leave a Common in place, since the next line dereferences it.
    AdventureTimePvP::BuildOpponent(bare, true);
    EXPECT_EQ(bare.Common->PvPJoin1, 13);
}

// The ticket is spent when the opponent's document has arrived, not on the click. The failed read
// therefore comes first: tickets and opponent must be untouched before the good read takes one.
TEST_F(DuelTest, AMatchReadsTheOpponentSpendsATicketAndAFailedReadSpendsNothing)
{
    accounttest::RecordedBackend recorded(world());
    FullDeck();
    Common().PVP_Ticket = 2;
    AdventureTimePvP& lobby = Lobby();
    lobby.RunUpdate = true;
    lobby.ResetTime = ServerInfo::ServerTime().AddDays(3);
    // With a single entry the choice is certain, as an index below size 1 can only be 0.
    lobby.list_arounduser = {{"Top|1|501|9", "TOP-PLAYER", 0, 2000}};
    lobby.m_iMyAroundPlace = 2;
    world().prefs().setInt("PvPLose", 0);

    // Status 0 with an empty body stands for a failed request. Each answer is queued before its
    // click, so that the read finds it.
    recorded.transport().Queue({0, Json()});
    lobby.OnClick_Matching();
    Answer();
    EXPECT_EQ(Common().PVP_Ticket, 2);
    EXPECT_FALSE(ServerInfo::Instance()->m_EnemyUserInfo);

    Json data = Json::object();
    // The value is JSON text inside JSON, hence the dump: the document is stored as a string and
    // parsed a second time when it is read.
    data["Data"]["UserInfo"]["Value"] = Json{{"Common", {{"ProfileName", "Top"}, {"PvPJoin1", 13}, {"PvPJoin2", 1}, {"PvPJoin3", 14}}}}.dump();
    recorded.transport().Queue({200, data});
    lobby.OnClick_Matching();
    Answer();
    ASSERT_TRUE(ServerInfo::Instance()->m_EnemyUserInfo);
    EXPECT_EQ(Common().PVP_Ticket, 1);
    EXPECT_EQ(AdventureTimePvP::EnemyRank(), 1);
    EXPECT_EQ(ServerInfo::Instance()->m_EnemyUserInfo->Common->ProfileName, "Top");
    EXPECT_EQ(hud->quests.back(), "Tutorial24 1");
}

TEST_F(DuelTest, AnIncompleteDeckOrNoTicketStopsTheMatch)
{
    AdventureTimePvP& lobby = Lobby();
    lobby.RunUpdate = true;
    lobby.ResetTime = ServerInfo::ServerTime().AddDays(3);
    lobby.OnClick_Matching();
    EXPECT_EQ(Toast(), Text("NotEnoughHeroCount"));
    FullDeck();
    // The free and the bought count are both emptied, so that neither kind can pay for the match.
    Common().PVP_Ticket = Common().PVP_BuyTicket = 0;
    lobby.OnClick_Matching();
    EXPECT_EQ(Toast(), Text("LackTicket"));
}

TEST_F(DuelTest, TheContinuousMatchStartsTwoSecondsAfterTheBoard)
{
    accounttest::RecordedBackend recorded(world());
    FullDeck();
    Common().PVP_Ticket = 3;
    AdventureTimePvP& lobby = Lobby();
    lobby.ResetTime = ServerInfo::ServerTime().AddDays(3);
    // Switched on before the board arrives, because BoardInfo is where the switch is looked at.
    lobby.ToggleContinuousPvP();
    ASSERT_TRUE(MyValue::ContinuousPvP());
    lobby.BoardInfo(5, ServerInfo::ServerTime().AddDays(3));
    EXPECT_TRUE(lobby.OneCheck);
    stepSeconds(1.9);
    EXPECT_TRUE(recorded.transport().Bodies("/Client/GetUserReadOnlyData").empty());
    stepSeconds(0.3);
    // The request must have reached the transport before it is counted; without this wait the
    // count could still be 0.
    recorded.client().waitForTransport();
    EXPECT_EQ(recorded.transport().Bodies("/Client/GetUserReadOnlyData").size(), 1u);
    // Without a ticket the switch goes off.
    Common().PVP_Ticket = 0;
    // The first board left OneCheck set. It is lowered so that the second board is handled like a
    // first one; no time is stepped after it, so the switch goes off within the call.
    lobby.OneCheck = false;
    lobby.BoardInfo(5, ServerInfo::ServerTime().AddDays(3));
    EXPECT_FALSE(MyValue::ContinuousPvP());
    EXPECT_FALSE(lobby.go_ContinuousPvP->activeSelf());
}

TEST_F(DuelTest, TheDeckSlotsShowTheDeckHeroesAsPortraitsWithoutTheLevelUp)
{
    Account().PC = std::make_shared<SC_UserInfo::PCList>();
    for (int id = 1; id <= 24; ++id) {
        SC_PC hero;
        hero.CardIndex = id;
        // The level encodes the id, so a label tells which hero is drawn: 43 is hero 13 and 45 is
        // hero 15. The transcend level does so less sharply, with 2 % 3 = 2 for hero 2.
        hero.Level = 30 + id;
        hero.TranscendLevel = id % 3;
        Account().PC->push_back(hero);
    }
    Common().PvPJoin1 = 13;
    Common().PvPJoin2 = 2;
    Common().PvPJoin3 = 0;
    AdventureTimePvP& lobby = Lobby();
    lobby.Set_Deck();
    PCPrefab* slots[3] = {};
    // The empty third slot gets a portrait too, so the later change has something to redraw.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(lobby.tfs_MydeckParent[i]->transform().childCount(), 1u);
        slots[i] = lobby.tfs_MydeckParent[i]->transform().getChild(0)->gameObject().getComponent<PCPrefab>();
        ASSERT_NE(slots[i], nullptr);
        EXPECT_TRUE(slots[i]->pvpdeck);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(slots[i]->sprite_frame->gameObject().activeSelf()) << i;  // no level-up frame
    }
    EXPECT_EQ(slots[0]->sprite_character->spriteName(), Table_Player::Instance()->Get_PlayerData(13)->Prefap);
    EXPECT_EQ(slots[0]->label_lv->text(), "43");
    EXPECT_EQ(slots[1]->label_what->text(), "2");
    EXPECT_FALSE(slots[2]->arrNot[0]->activeSelf());  // the empty slot
    // A deck change redraws the same portraits.
    Common().PvPJoin3 = 15;
    // The pointers in `slots` are kept across this call. They stay good because the portraits are
    // reused: still one child in the slot, and the old pointer now shows hero 15.
    lobby.Set_Deck();
    EXPECT_EQ(lobby.tfs_MydeckParent[2]->transform().childCount(), 1u);
    EXPECT_TRUE(slots[2]->arrNot[0]->activeSelf());
    EXPECT_EQ(slots[2]->label_lv->text(), "45");
}

// Starts the editor with 24 heroes, of which 1 to 16 are obtained, and a deck holding the main
// hero 13 with slots 2 and 3 free.
class DeckTest : public AdventureTest {
protected:
    DeckTest()
    {
        Account().PC = std::make_shared<SC_UserInfo::PCList>();
        for (int id = 1; id <= 24; ++id) {
            SC_PC hero;
            hero.CardIndex = id;
            hero.Level = id;
            hero.Obtained = id <= 16;
            Account().PC->push_back(hero);
        }
        Common().PvPJoin1 = 13;
        Common().PvPJoin2 = 0;
        Common().PvPJoin3 = 0;
        // Comes last, as the editor builds its cards from the heroes and the deck set above.
        PvPChangeDeck::Instance()->Set();
    }
    PvPChangeDeck& Editor() { return *PvPChangeDeck::Instance(); }
    // Selects a hero by clicking its card. An id without a card, such as 17, leaves the selection
    // as it was. The loop goes on after the click, so a click must not change the card list.
    void Pick(int id)
    {
        for (const auto& card : Editor().list_PvPDeckCard) {
            if (card->Get_ID() == id) {
                card->OnClick_This();
            }
        }
    }
};

TEST_F(DeckTest, JoinFillsTheFirstFreeSlotAndReleaseKeepsTheMainHero)
{
    // One card for each obtained hero; 17 to 24 get none.
    EXPECT_EQ(Editor().list_PvPDeckCard.size(), 16u);
    Pick(4);
    // One button serves both ways: it joins a hero outside the deck and releases one inside it,
    // and its label follows the selected hero.
    ASSERT_TRUE(ui.tap("PvPChangeDeck/Button_JoinOrSubtract"));
    EXPECT_EQ(Common().PvPJoin2, 4);
    EXPECT_EQ(Editor().label_joinOrsubtract->text(), Text("Release"));
    EXPECT_TRUE(IsPending(eServerSave::a1_Common));
    Pick(5);
    Editor().OnClick_JoinorSubtract();
    // Releasing 4 leaves a gap in slot 2 while 5 stays in slot 3; the heroes are not moved up.
    Pick(4);
    Editor().OnClick_JoinorSubtract();
    EXPECT_EQ(Common().PvPJoin2, 0);
    Pick(6);
    Editor().OnClick_JoinorSubtract();
    EXPECT_EQ(Common().PvPJoin2, 6);  // slot 2 before slot 3
    EXPECT_EQ(Common().PvPJoin3, 5);
    Pick(7);
    // Slots 2 and 3 hold 6 and 5, so there is no room for 7 and the deck stays as it is.
    Editor().OnClick_JoinorSubtract();
    EXPECT_EQ(Toast(), Text("NotEnoughtPartyPlace"));
    Pick(13);
    // For the main hero the release is refused: slot 1 keeps 13 and its card keeps the join mark.
    Editor().OnClick_JoinorSubtract();
    EXPECT_EQ(Common().PvPJoin1, 13);
    EXPECT_TRUE(Editor().SelectCard->go_join->activeSelf());
    // Deck heroes sort first.
    const std::vector<engine::Transform*> order = Editor().m_Grid->GetChildList();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A card's object name is its sort key, with 1_ in front for deck heroes. The deck is 13,
        // 6 and 5, so exactly the first three names carry it.
        EXPECT_EQ(order[i]->gameObject().name().rfind("1_", 0) == 0, i < 3) << i;
    }
    ASSERT_TRUE(ui.tap("PvPChangeDeck/Button_Close"));
    EXPECT_EQ(hud->quests.back(), "Tutorial23 1");
}

// The names read as deck flag, underscore, value. A negative result puts the first name in front:
// the flag decides first, so 1_5 goes before 0_900, and within one flag the larger value leads.
TEST_F(DeckTest, TheSortPutsDeckHeroesFirstThenTheLargerValue)
{
    EXPECT_LT(PvPChangeDeck::HeroListSort("1_5", "0_900"), 0);
    EXPECT_GT(PvPChangeDeck::HeroListSort("0_900", "1_5"), 0);
    EXPECT_LT(PvPChangeDeck::HeroListSort("0_900", "0_5"), 0);
    EXPECT_GT(PvPChangeDeck::HeroListSort("1_5", "1_900"), 0);
    EXPECT_EQ(PvPChangeDeck::HeroListSort("1_5", "1_5"), 0);
}

TEST_F(AdventureTest, TheRulesListTheLeaguesFromSevenDown)
{
    PvPExplain::Instance()->Set();
    // Asserted before the labels are indexed up to 6. The league shown at position i is 7 - i.
    ASSERT_EQ(PvPExplain::Instance()->labels_league.size(), 7u);
    EXPECT_EQ(PvPExplain::Instance()->labels_league[0]->text(), VoUtil::Format(Text("League_Count"), 7));
    EXPECT_EQ(PvPExplain::Instance()->labels_league[6]->text(), VoUtil::Format(Text("League_Count"), 1));
}

// Set asks the back end and pays nothing by itself. A false PvPRewardDisplay in the answer means
// settled, and the reward is paid; a true one or a failed request pays nothing. The last three
// rows share rank 1 and 4500 points, so their zeros come from the answer and not from the
// standing.
TEST_F(AdventureTest, TheSeasonRewardIsPaidOnlyOnceTheBackEndHasSettledIt)
{
    accounttest::RecordedBackend recorded(world());
    const struct {
        int rank;
        int points;
        accounttest::RecordingTransport::Answer answer;
        double diamonds;
        double stones;
    } cases[] = {
        {4, 2500, {200, {{"FunctionResult", {{"PvPRewardDisplay", false}}}}}, 2000, 4000},
        {1, 4500, {200, {{"FunctionResult", {{"PvPRewardDisplay", false}}}}}, 5500, 10000},
        {1, 4500, {200, {{"FunctionResult", {{"PvPRewardDisplay", true}}}}}, 0, 0},
        {1, 4500, {0, Json()}, 0, 0},
    };
    for (const auto& c : cases) {
        // Both balances start each row at 0, so the expected amounts are what that row paid.
        Common().Money_Gem = 0;
        Common().Money_HeroStone = 0;
        Common().CurPvPSeason = 13;
        Account().PvPRewardDisplay = true;
        Account().NewPvPRank = c.rank;
        Account().NewPvPPoint = c.points;
        recorded.transport().Queue(c.answer);
        PvPSeasonReward::Instance()->Set();
        // The local flag falls as soon as the window is set, before the answer and whatever it
        // says.
        EXPECT_FALSE(Account().PvPRewardDisplay);
        // The season running is 13, so the one that ended is 12.
        EXPECT_EQ(PvPSeasonReward::Instance()->label_title->text(), VoUtil::Format(Text("LeagueEnd_Count"), 12));
        EXPECT_DOUBLE_EQ(Common().Money_Gem, 0.0);  // nothing before the settle
        Answer();
        EXPECT_DOUBLE_EQ(Common().Money_Gem, c.diamonds) << c.rank << " " << c.points;
        EXPECT_DOUBLE_EQ(Common().Money_HeroStone, c.stones);
        PvPSeasonReward::Instance()->OnClick_Close();
        // A popup may or may not be up at this point; one that is gets hidden, so that it does not
        // stay over the next row.
        if (PopupManager* popup = PopupManager::Instance()) {
            popup->gameObject().setActive(false);
        }
        // The Common save that follows a paid reward completes before the next case.
        for (int i = 0; i < 10; ++i) {
            stepSeconds(0.25);
            Answer();
        }
    }
}

}  // namespace
