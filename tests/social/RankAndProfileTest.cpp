// The leaderboard lists and the profile screens, driven by tapping widgets by path against the
// embedded back-end with seeded players.

#include <gtest/gtest.h>

#include "SocialTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "engine/ui/Panel.h"
#include "framework/PopupManager.h"
#include "social/AdventureTimePvP.h"
#include "social/ChatManager.h"
#include "account/NicknameChange.h"
#include "social/ProfileSetUI.h"
#include "social/ProfileUI.h"
#include "social/RankBase.h"
#include "social/RankUI.h"

namespace {

using socialtest::SocialTest;
using Json = nlohmann::ordered_json;

class RankTest : public SocialTest {
protected:
    // Gives null while nothing is found at the path, so it serves both as a wait condition and as
    // a way to reach a row that has been built.
    RankUICard* Row(const std::string& path)
    {
        engine::SceneObject* object = world().find(path);
        return object != nullptr ? object->getComponent<RankUICard>() : nullptr;
    }
};

TEST_F(RankTest, TheStageBoardDrawsPlacesWithGapsAndTheOwnRowFromTheNickname)
{
    // The display name packs name, frame, hero and level, here Alpha, frame 3, hero 502 and level
    // 12. The three numbers after it are the repeat, chapter and stage shown on the right of the
    // row. The helper returns the id under which the back-end knows the player.
    SeedStage("player-alpha", "Alpha|3|502|12", 3, 2, 15);
    SeedStage("player-nameless", "", 2, 1, 5);
    SeedStage("player-malformed", "Bob", 1, 2, 1);
    const std::string delta = SeedStage("player-delta", "Delta|2|503|7", 1, 1, 5);
    // The own entry has no display name on the board, so the own row can only get "Me" from the
    // nickname set in Common. For other players an empty display name means that the row is left
    // out.
    const std::string me = SeedStage("player-me", "", 1, 1, 1);
    Common().ProfileName = "Me";
    ChatManager* chat = ChatManager::Instance();
    ASSERT_NE(chat, nullptr);

    RankUI::Instance()->Set();
    // The list arrives asynchronously. Row_1 is the last row expected, so the wait ends when both
    // visible rows exist.
    ASSERT_TRUE(AnswerUntil([&] { return Row("RankUI/ScrollView/Grid/Row_1") != nullptr; }));
    stepFrames(1);

    RankUICard* first = Row("RankUI/ScrollView/Grid/Row_0");
    EXPECT_EQ(first->label_nick->text(), "Alpha");
    EXPECT_EQ(first->label_lv->text(), "Lv. 12");
    EXPECT_EQ(first->sprite_rankicon->spriteName(), "Rank_Number_Icon01");
    // First place is shown by its icon alone; fourth place below has an icon and its number as
    // text.
    EXPECT_EQ(first->label_rank->text(), "");
    EXPECT_EQ(first->label_right->text(), "3반복 2챕터 15스테이지");
    EXPECT_EQ(first->sprite_frame->spriteName(), "Profile_Frame03");
    // The nameless and the malformed entries are left out; the next row keeps its board place.
    RankUICard* second = Row("RankUI/ScrollView/Grid/Row_1");
    // Repeat counts before chapter and chapter before stage, so the order is Alpha, nameless,
    // malformed, Delta, own. Delta is therefore fourth although its row is the second one drawn,
    // and the own place is 5.
    EXPECT_EQ(second->playerid, delta);
    EXPECT_EQ(second->sprite_rankicon->spriteName(), "Rank_Number_Icon04");
    EXPECT_EQ(second->label_rank->text(), "4");
    EXPECT_EQ(world().find("RankUI/ScrollView/Grid/Row_2"), nullptr);

    RankUICard* own = Row("RankUI/MyRankParent/MyRank");
    EXPECT_EQ(own->playerid, me);
    EXPECT_EQ(own->label_nick->text(), "Me");
    EXPECT_EQ(own->label_lv->text(), "Lv. 1");
    EXPECT_EQ(own->label_rank->text(), "5");
    EXPECT_EQ(own->sprite_frame->spriteName(), RankUICard::ProfileIcon(1));
    EXPECT_EQ(own->sprite_heroicon->spriteName(), RankUICard::ProfileIcon(501));
    EXPECT_EQ(own->label_right->text(), "1반복 1챕터 1스테이지");
    // Loading the stage board also passes the own place on to the chat and to AdventureTimePvP, so
    // the row is not its only reader.
    EXPECT_EQ(chat->MyRank, 5);
    EXPECT_EQ(AdventureTimePvP::MyRank(), 5);

    // The own row's tap asks for nothing; another player's opens that player's profile.
    ASSERT_TRUE(ui.tap("RankUI/MyRankParent/MyRank"));
    // Gives a request time to be answered; without it, a profile that was about to open would go
    // unnoticed. The screen may not have been created yet, so null counts as closed.
    Answer();
    EXPECT_TRUE(ProfileUI::Instance() == nullptr || !ProfileUI::Instance()->gameObject().activeSelf());
    ASSERT_TRUE(ui.tap("RankUI/ScrollView/Grid/Row_1"));
    ASSERT_TRUE(AnswerUntil([] { return ProfileUI::Instance() != nullptr && ProfileUI::Instance()->gameObject().activeSelf(); }));
    EXPECT_EQ(ProfileUI::Instance()->label_id->text(), "*********" + delta.substr(9));
    EXPECT_EQ(ProfileUI::Instance()->label_title->text(), "상대 정보");
}

TEST_F(RankTest, TheDuelBoardShowsSeparatorsAndTheOwnZeroAsTheStartingPoints)
{
    SeedDuel("duel-echo", "Echo|1|501|3", 12345);
    SeedDuel("duel-me", "", 0);
    ChatManager* chat = ChatManager::Instance();
    for (int i = 0; i < 3; ++i) {
        Answer();  // the chat's own start reads the stage board first
    }
    // A marker the duel board would not produce: the own place there is 2, so a write from this
    // board would show in the last check.
    chat->MyRank = 77;
    // The board runs without the window around it, so its own-row parent and its grid are made by
    // hand, and both are set before Initiate.
    RankBase& board = world().createObject("Board").addComponent<RankBase>();
    board.tf_myrankparent = &world().createObject("Mine", &board.gameObject());
    board.m_Grid = &world().createObject("Grid", &board.gameObject()).addComponent<engine::ui::Grid>();
    board.Initiate();
    // Starts at -1 so that a callback that never ran fails the check for at least 1.
    int version = -1;
    board.Set_UI(MyValue::PvPLeaderBoard, 100,
                 [&version](int v, const std::optional<engine::DateTime>&) { version = v; });
    ASSERT_TRUE(AnswerUntil([&] { return !board.list_rows.empty(); }));
    EXPECT_GE(version, 1);
    EXPECT_EQ(board.list_rows[0]->label_right->text(), "12,345");
    // The own entry holds 0 on the board, yet both the row and MyPoint give 1000. The other
    // player's 12345 is shown as stored, with a separator added.
    EXPECT_EQ(board.My_RankUICard->label_right->text(), "1,000");
    EXPECT_EQ(AdventureTimePvP::MyPoint(), 1000);
    EXPECT_EQ(AdventureTimePvP::MyRank(), 2);
    EXPECT_EQ(board.list_arounduser.size(), 1u);
    EXPECT_EQ(board.m_iMyAroundPlace, 2);
    EXPECT_EQ(chat->MyRank, 77);  // only the stage board gives the chat its rank
}

TEST_F(RankTest, DisplayNamesSplitIntoFourFieldsWithWholeNumbers)
{
    // Exactly four fields are needed, and the last three must be whole numbers: a missing field, a
    // fifth field, "x" or "3.5" makes the whole name invalid. An empty name before the first bar
    // is still accepted.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"A|1|501|3", true}, {"", false}, {"A", false}, {"A|1|501", false}, {"A|x|501|3", false},
                 {"A|1|501|3.5", false}, {"A|1|501|3|9", false}, {"|1|501|3", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(RankBase::SplitDisplayName(c.name).has_value(), c.valid) << c.name;
    }
    EXPECT_EQ(RankBase::SplitDisplayName("Name|2|503|40")->heroid, 503);
}

TEST_F(RankTest, ARowCanBeTappedAgainAfterAFailedProfileRequest)
{
    accounttest::RecordedBackend recorded(world());
    // Makes the profile request fail, which is the case where the row has to become usable again.
    recorded.transport().AnswerRoute("/Client/GetUserReadOnlyData", {0, Json()});
    RankUICard* row = VoUtil::Get_Clone<RankUICard>(RankUICard::TemplatePath);
    row->Set(3, "Other", 1, 501, 9, "OTHER-PLAYER");
    row->OnClick_UserInfo();
    row->OnClick_UserInfo();  // ignored while the first request is under way
    Answer();
    // The flag blocks further presses while a request runs. If a failure left it set, the row
    // would ignore taps from then on.
    EXPECT_FALSE(row->setuserinfo);
    row->OnClick_UserInfo();
    Answer();
    // Three presses but two requests: the first and the third were sent, the second was swallowed
    // by the flag.
    EXPECT_EQ(recorded.transport().Bodies("/Client/GetUserReadOnlyData").size(), 2u);
}

class ProfileTest : public SocialTest {
protected:
    ProfileUI& Profile() { return *ProfileUI::Instance(); }
    // Replaces the account's whole hero list with ids 1 to 24, all obtained, and equips just the
    // given ones. Hero id sits at index id - 1 with level 10 + id, so hero 13 is element 12 at
    // level 23; the card checks further down rely on this.
    void GiveParty(std::initializer_list<int> equipped)
    {
        Account().PC = std::make_shared<SC_UserInfo::PCList>();
        for (int id = 1; id <= 24; ++id) {
            SC_PC hero;
            hero.CardIndex = id;
            hero.Level = 10 + id;
            hero.Obtained = true;
            hero.Equip = std::find(equipped.begin(), equipped.end(), id) != equipped.end();
            Account().PC->push_back(hero);
        }
    }
};

TEST_F(ProfileTest, OpeningAndClosingWithNothingChangedSendsNothing)
{
    accounttest::RecordedBackend recorded(world());
    GiveParty({13});
    Profile().Set();
    ASSERT_TRUE(ui.tap("ProfileUI/Button_Close"));
    // A request sent on closing would be recorded by now, so the empty lists below mean that none
    // was made.
    Answer();
    EXPECT_TRUE(recorded.transport().FunctionArguments("Set_UserInfo").empty());
    EXPECT_TRUE(recorded.transport().Bodies("/Client/UpdateDisplayName").empty());
    // A section marked before the screen opened is sent as it opens, not dropped.
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    Profile().Set();
    Answer();
    // The 2 is the number of the section marked above. The first opening and closing sent nothing,
    // so it is the single entry of the whole test.
    EXPECT_EQ(recorded.SentSections(), (std::vector<int>{2}));
}

TEST_F(ProfileTest, AFrameChangeIsSavedWithTheDisplayNameWhenTheProfileCloses)
{
    const std::string me = SeedStage("profile-me", "Me|1|501|1", 1, 1, 1);
    // Common is made to agree with the seeded display name, so the frame is the one thing that
    // differs when the profile closes.
    Common().ProfileName = "Me";
    Common().ProfileFrameID = 1;
    Common().ProfileHeroID = 501;
    Common().list_ObtainProfile = {1, 2, 501};
    GiveParty({13});
    Profile().Set();
    ASSERT_TRUE(ui.tap("ProfileUI/Button_ProfileSet"));
    // Card names count from 0, so Card_1 is frame 2. It is already in the owned list, and tapping
    // it puts it in use at once, also on the profile screen behind.
    ASSERT_TRUE(ui.tap("ProfileSetUI/FrameList/Grid/Card_1"));
    EXPECT_EQ(Common().ProfileFrameID, 2);
    EXPECT_EQ(Profile().sprite_levelicon->spriteName(), RankUICard::ProfileIcon(2));
    ASSERT_TRUE(ui.tap("ProfileSetUI/Button_Close"));
    ASSERT_TRUE(ui.tap("ProfileUI/Button_Close"));
    ASSERT_TRUE(AnswerUntil([] { return ServerSaveBase::list_serversave().empty(); }));
    // An empty save list does not show that each request has been answered, so a few more rounds
    // run before the data is read back.
    for (int i = 0; i < 5; ++i) {
        Answer();
    }
    std::optional<SC_UserInfo_ServerRead> stored;
    // Reads the document back from the server by id, because the local Common held frame 2 before
    // anything was sent.
    ServerInfo::Instance()->Get_OtherPlayerInfo(me, [&stored](const SC_UserInfo_ServerRead& d) { stored = d; });
    ASSERT_TRUE(AnswerUntil([&] { return stored.has_value(); }));
    EXPECT_EQ(stored->Common->ProfileFrameID, 2);
    std::vector<LeaderboardEntry> around;
    ServerInfo::Instance()->Get_MyRankAround(1, "Best Stage", [&around](const std::vector<LeaderboardEntry>& l) { around = l; });
    ASSERT_TRUE(AnswerUntil([&] { return !around.empty(); }));
    // The seeded "Me|1|501|1" changed in its second field alone, so the new frame has reached the
    // leaderboard as well as the stored document.
    EXPECT_EQ(around[0].DisplayName, "Me|2|501|1");
}

TEST_F(ProfileTest, AnotherPlayersDocumentIsCheckedAndItsIdMasked)
{
    // Weapon, symbol, face, frame and hero all name entries that the tables do not have. The
    // screen has to take such a document and leave the sprites empty and the cards hidden.
    SC_UserInfo_ServerRead document;
    document.Common = std::make_shared<SC_Common_ServerRead>();
    document.Common->ProfileName = "Rival";
    document.Common->Equip_Weapon_Seq = "NoSuchWeapon";
    document.Common->Equip_Symbol_Seq = "NoSuchSymbol";
    document.Common->ProfileHeroID = 9999;
    document.Common->ProfileFrameID = 9998;
    document.PC = std::make_shared<SC_UserInfo_ServerRead::PCList>();
    SC_PC_ServerRead unknown;
    unknown.CardIndex = 999;
    unknown.Equip = true;
    document.PC->push_back(unknown);

    // The mask is nine stars whatever the length, followed by the id from its tenth character on.
    // Sixteen characters leave seven visible; three characters still give nine stars, and there is
    // nothing left to append.
    const struct {
        const char* id;
        const char* shown;
    } ids[] = {{"ABCDEFGHIJKLMNOP", "*********JKLMNOP"}, {"ABCDEFGHI", "*********"}, {"ABC", "*********"}};
    for (const auto& c : ids) {
        Profile().Set(c.id, document);
        EXPECT_EQ(Profile().label_id->text(), c.shown);
    }
    EXPECT_EQ(Profile().label_nick->text(), "Rival");
    EXPECT_EQ(Profile().sprite_face->spriteName(), "");
    EXPECT_EQ(Profile().sprite_levelicon->spriteName(), "");
    EXPECT_FALSE(Profile().weapon->gameObject().activeSelf());
    EXPECT_FALSE(Profile().symbol->gameObject().activeSelf());
    EXPECT_EQ(Profile().tfs_herocardpos[0]->transform().childCount(), 0);  // the unknown hero is skipped
    // The lookup gives null for a hidden widget, so this checks that the collection button is not
    // offered on another player's profile.
    EXPECT_FALSE(world().find("ProfileUI/Button_ProfileSet") != nullptr);
    // Showing another player also keeps the document in ServerInfo, where other code can read it.
    EXPECT_EQ(ServerInfo::Instance()->m_EnemyUserInfo->Common->ProfileName, "Rival");
}

TEST_F(ProfileTest, AOneHeroPartyLeavesTheOtherPlacesAtADash)
{
    GiveParty({13});
    Profile().Set();
    EXPECT_EQ(Profile().tfs_herocardpos[0]->transform().childCount(), 1);
    // A place that has had no hero has no card object at all. A place that loses its hero keeps
    // its card but hides it, as the smaller party in the next test shows.
    EXPECT_EQ(Profile().tfs_herocardpos[1]->transform().childCount(), 0);
    for (const auto* labels : {&Profile().labels_hero2, &Profile().labels_hero3}) {
        for (const auto& label : *labels) {
            EXPECT_EQ(label->text(), "-");
        }
    }
    Profile().Set();  // filled again, the place keeps its one card
    EXPECT_EQ(Profile().tfs_herocardpos[0]->transform().childCount(), 1);
}

TEST_F(ProfileTest, ThePartyAndTheEquipmentShowOnTheHeroAndResultCards)
{
    // The order given here has no effect, since GiveParty only marks heroes as equipped. Hero 13
    // takes place 1 although hero 2 stands before it in the list, so places do not follow list
    // order.
    GiveParty({13, 2, 15});
    Common().Equip_Weapon_Seq = "LSword_Steel";
    Common().Equip_Symbol_Seq = "Symbol_C_1";
    Profile().Set();
    const Table_Player& players = *Table_Player::Instance();
    const PlayerData& main = *players.Get_PlayerData(13);
    // This pointer is used to the end of the test: the place keeps its card, and later calls of
    // Set fill the same object with another hero.
    HeroCard* first = Profile().tfs_herocardpos[0]->transform().getChild(0)->gameObject().getComponent<HeroCard>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sprite_face->spriteName(), main.Prefap);
    EXPECT_EQ(first->sprite_frame->spriteName(), main.Get_JobFrame());
    EXPECT_EQ(first->m_SC_PC, &(*Account().PC)[12]);  // the live record
    // The card only shows its hero: no tap selects it for the hero page.
    const std::string background = "ProfileUI/HeroPos1/" + first->gameObject().name() + "/BG";
    ASSERT_TRUE(ui.tap(background));
    EXPECT_EQ(HeroCard::Select_PC(), 0);

    // The equipped weapon and symbol turn over at the profile's scale, with their grade frame and glow.
    const PcWeaponData* weaponFound = Table_PcWeapon::Instance()->GetPcWeaponData(ePcWeapon::LSword_Steel);
    const PcSymbolData* symbolFound = Table_PcSymbol::Instance()->Get_PcSymbolData(ePcSymbol::Symbol_C_1);
    ASSERT_TRUE(weaponFound != nullptr && symbolFound != nullptr);
    const PcWeaponData& weaponRow = *weaponFound;
    const PcSymbolData& symbolRow = *symbolFound;
    DrawlotsHeroCard& weapon = *Profile().weapon;
    DrawlotsHeroCard& symbol = *Profile().symbol;
    EXPECT_EQ(weapon.m_PcWeaponData, &weaponRow);
    EXPECT_EQ(symbol.m_PcSymbolData, &symbolRow);
    EXPECT_EQ(weapon.sprite_bg->spriteName(), DrawlotsHeroCard::GradeFrame(static_cast<int>(weaponRow.Grade)));
    EXPECT_EQ(symbol.sprite_hero->spriteName(), symbolRow.ItemIcon);
    EXPECT_FLOAT_EQ(weapon.transform().localScale().x, ProfileUI::ResultCardScale);
    EXPECT_TRUE(weapon.Turn());
    EXPECT_TRUE(symbol.Turn());
    // Turn only starts the movement, so a second of frames runs before the sides are checked.
    // Index 1 is the front and index 0 the back.
    stepSeconds(1.0);
    for (const DrawlotsHeroCard* card : {&weapon, &symbol}) {
        EXPECT_TRUE(card->gos_backandfront[1]->activeSelf());
        EXPECT_FALSE(card->gos_backandfront[0]->activeSelf());
        // The front's own panel draws above the screen's.
        EXPECT_GT(card->gos_backandfront[1]->getComponent<engine::ui::Panel>()->depth(), ProfileUI::PanelDepth);
    }

    // Another player's smaller party: its hero on place 1, the places it does not reach without a card.
    SC_UserInfo_ServerRead document;
    document.Common = std::make_shared<SC_Common_ServerRead>();
    // The document takes over the weapon but names no symbol, so the weapon card stays visible and
    // the symbol card is hidden.
    document.Common->Equip_Weapon_Seq = Common().Equip_Weapon_Seq;
    document.PC = std::make_shared<SC_UserInfo_ServerRead::PCList>();
    SC_PC_ServerRead hero;
    hero.CardIndex = 2;
    hero.Level = 7;
    hero.Equip = true;
    hero.Obtained = true;
    document.PC->push_back(hero);
    Profile().Set("OTHER-PLAYER-0001", document);
    EXPECT_EQ(first->sprite_face->spriteName(), players.Get_PlayerData(2)->Prefap);
    // Level 7 comes from the document. The account's own hero 2 has level 12, so a card still
    // bound to the local list would fail here.
    EXPECT_EQ(first->m_SC_PC->Level, 7);
    for (std::size_t place : {1u, 2u}) {
        // The cards made for the own party of three are still children of their places, merely
        // inactive, so getChild(0) is valid here.
        EXPECT_FALSE(Profile().tfs_herocardpos[place]->transform().getChild(0)->gameObject().activeSelf()) << place;
    }
    EXPECT_TRUE(weapon.gameObject().activeSelf());
    EXPECT_FALSE(symbol.gameObject().activeSelf());  // no symbol in the document
    // Going back to the own party has to show the hidden cards again, not just refill the first
    // place.
    Profile().Set();
    EXPECT_TRUE(Profile().tfs_herocardpos[2]->transform().getChild(0)->gameObject().activeSelf());
}

TEST_F(ProfileTest, TheCollectionOpensOnlyPastTheGuideQuestThatUnlocksIt)
{
    Common().QuestID = 24;  // Tutorial24
    Profile().Set();
    ASSERT_TRUE(ui.tap("ProfileUI/Button_ProfileSet"));
    EXPECT_EQ(Toast(), "25번 가이드 퀘스트까지 진행 해주세요.");
    EXPECT_TRUE(ProfileSetUI::Instance() == nullptr || !ProfileSetUI::Instance()->gameObject().activeSelf());
    // The limit is tried from both sides: 24 only gives the toast, 25 opens the screen. Set is not
    // called in between, so the quest is read at the moment of the tap.
    Common().QuestID = 25;  // Tutorial25
    ASSERT_TRUE(ui.tap("ProfileUI/Button_ProfileSet"));
    EXPECT_TRUE(ProfileSetUI::Instance()->gameObject().activeSelf());
}

TEST_F(ProfileTest, TheGuideQuestPressesTheNicknameAndCollectionButtonsThroughTheScreensBase)
{
    GiveParty({13});
    Profile().Set();
    // One screen is registered under two bases, one for the guide quest's button presses and one
    // for the account code, and both must lead to the same object.
    ASSERT_EQ(ProfileButtonsBase::Current(), &Profile());
    EXPECT_EQ(ProfileUIBase::Current(), &Profile());  // still the account's profile screen
    ProfileButtonsBase::Current()->OnClick_NinkChange();
    ASSERT_NE(NicknameChange::Instance(), nullptr);
    EXPECT_TRUE(NicknameChange::Instance()->gameObject().activeSelf());
    // The lowest quest at which the collection opens, so the call through the base is not turned
    // away with a toast.
    Common().QuestID = 25;  // Tutorial25
    ProfileButtonsBase::Current()->OnClick_ProfileSet();
    ASSERT_NE(ProfileSetUI::Instance(), nullptr);
    EXPECT_TRUE(ProfileSetUI::Instance()->gameObject().activeSelf());
}

TEST_F(ProfileTest, TheFrameBonusFollowsTheOwnedCount)
{
    const struct {
        int owned;
        // The bonus is not a fixed amount for each owned entry: two give 100, but five give 350,
        // where a steady 100 for each one after the first would give 400.
        const char* shown;
    } cases[] = {{1, "0"}, {2, "100"}, {5, "350"}};
    for (const auto& c : cases) {
        Common().list_ObtainProfile.clear();
        for (int id = 1; id <= c.owned; ++id) {
            Common().list_ObtainProfile.push_back(id);
        }
        // The owned list was changed directly, so the screen has to be filled again before its
        // label shows the new bonus.
        ProfileSetUI::Instance()->Set();
        EXPECT_EQ(ProfileSetUI::Instance()->labels_framebuff[1]->text(), VoUtil::Format(Text("AttackBuff"), c.shown))
            << c.owned;
        ProfileSetUI::Instance()->OnClick_Close();
    }
}

TEST_F(ProfileTest, BuyingAFaceWithVoltsOwnsItWithoutPuttingItInUse)
{
    Common().list_ObtainProfile = {1, 501};
    Common().ProfileFrameID = 1;
    Common().ProfileHeroID = 501;
    // Enough to cover the price, whatever the table row says, so the purchase cannot fail for lack
    // of volts.
    Common().Money_Volt = 1e9;
    // Quest 26 is the one whose progress the purchase reports to the HUD below.
    Common().QuestID = 26;  // Tutorial26
    ProfileSetUI::Instance()->Set();
    // Selects the second face of the list, which is not owned yet. The tap on an unowned face
    // makes it the selected card and leaves the face in use alone.
    ASSERT_TRUE(ui.tap("ProfileSetUI/FaceList/Grid/Card_1"));
    // The table row is fetched before the purchase, because its id and price are what the owned
    // list and the remaining volts are compared with.
    const ProfileSetTableData* face = ProfileSetUI::SelectedCard()->Get_ProfileSetTableData();
    ASSERT_TRUE(ui.tap("ProfileSetUI/Button_VoltBuy"));
    EXPECT_EQ(Common().list_ObtainProfile.back(), face->ID);
    EXPECT_EQ(Common().ProfileHeroID, 501);
    EXPECT_DOUBLE_EQ(Common().Money_Volt, 1e9 - face->PriceVolt);
    EXPECT_EQ(hud->quests.back(), "Tutorial26 1");
    EXPECT_EQ(world().find("ProfileSetUI/Button_VoltBuy"), nullptr);  // hidden for the now owned face
}

}  // namespace
