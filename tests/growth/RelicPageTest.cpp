// The relic page, its cards and relic transcendence, driven by tapping and holding widgets by path:
// tabs with reused cards and "new" dots, owned relics first, the volt level-up held, copies per
// transcendence, units, and the transcendence chance with its result overlays and back key.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "GrowthTestSupport.h"
#include "account/SC_Relic.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "data/Table_Relic.h"
#include "engine/input/InputSystem.h"
#include "framework/EnumNames.h"
#include "framework/RandomSource.h"
#include "growth/Menu_Relic.h"
#include "growth/RelicCard.h"
#include "growth/RelicTrancendence.h"

namespace {

using growthtest::GrowthTest;

// Sets up an account with 18 unowned relics, opens the relic page on it, drives the page by
// tapping and holding widget paths, and then reads back labels, sprites, account values and the
// list of saves. kRelics feeds both the JSON table and the account, so the two hold the same ids.
// RelicPageTest supplies the account and page helpers, and RelicTranscendTest adds the way from a
// card to the popup. Ownership is set before Open, which draws the page and fills the path that
// the page's taps start from. Values written straight into the account later need a redraw or a
// few frames before the widgets follow.
struct RelicSpec {
    const char* id;
    const char* sort;
    const char* grade;
};

// Nine Main relics, six Party, two Adventure, one Util; each level costs 1 volt (Volt 1, no growth)
// and adds 1 to the effect.
const RelicSpec kRelics[] = {
    {"Relic_HP", "Main", "A"},
    {"Relic_Attack", "Main", "B"},
    {"Relic_CriticalChance", "Main", "C"},
    {"Relic_CriticalDamage", "Main", "D"},
    {"Relic_VirtueofSkill", "Main", "D"},
    {"Relic_SkillCoolTimeDown", "Main", "D"},
    {"Relic_GoldDrop", "Main", "D"},
    {"Relic_HeroLevelUpGold", "Main", "C"},
    {"Relic_WeaponStone", "Main", "D"},
    {"Relic_Co_HP", "Party", "B"},
    {"Relic_Co_Attack", "Party", "B"},
    {"Relic_Co_CriticalChance", "Party", "C"},
    {"Relic_Co_CriticalDamage", "Party", "C"},
    {"Relic_Co_VirtueofSkill", "Party", "C"},
    {"Relic_Co_SkillCoolTimeDown", "Party", "B"},
    {"Relic_TimeattackPlayTime", "Adventure", "B"},
    {"Relic_GolVolPlayTime", "Adventure", "B"},
    {"Relic_UserEXP", "Util", "C"},
};

// Joins the rows as JSON objects with commas between them and no enclosing brackets. The comma is
// left out while the string is still empty, so the first row gets none.
std::string Rows()
{
    std::string rows;
    for (const RelicSpec& r : kRelics) {
        // With these numbers a relic is worth its level: level 4 shows 4.00 and the next step
        // 5.00. MaxLv 5 leaves four level-ups from level 1, and the 0.5 takes a level 1 relic from
        // 1.00 to 1.50 on its first transcendence.
        rows += std::string(rows.empty() ? "" : ",") + R"({"RelicID":")" + r.id + R"(","SortType":")" + r.sort +
                R"(","Grade":")" + r.grade +
                R"(","MaxLv":5,"TranscendenceMaxLv":3,"ApplybyType":0,"TranscendenceProbability":50,"Drawlots":1,)"
                R"("Volt":1,"StartValue":0,"ValueIncrease":1,"TranscendenceValueIncrease":0.5,"VoltIncrease":0})";
    }
    return rows;
}

class RelicPageTest : public GrowthTest {
protected:
    void SetUp() override
    {
        LoadGrowthTables(20, 10.0, "", Rows());
        SC_UserInfo& account = GrowthAccount(0.0);
        account.Relics = std::make_shared<SC_UserInfo::RelicMap>();
        // Every relic gets a default record, so Relic() finds an entry for unowned ones too;
        // owning a relic means changing its record, not adding one.
        for (const RelicSpec& r : kRelics) {
            account.Relics->TryAdd(r.id, SC_Relic{});
        }
        // The "new" marks live outside the account, so a fresh account alone would let marks from
        // an earlier test light a dot here.
        MyValue::dic_newRelic().clear();
        stepFrames();
    }
    // The result of Find is dereferenced unchecked, so the id has to be one from kRelics.
    SC_Relic& Relic(const std::string& id) { return *ServerInfo::Instance()->m_UserInfo->Relics->Find(id); }
    // Leaves TranscendenceLevel as it is; OpenPopup sets that separately. Called before Open, it
    // takes effect when the page draws its cards and sorts the owned ones to the front.
    void Own(const std::string& id, int level = 1, int amount = 0)
    {
        SC_Relic& relic = Relic(id);
        relic.Obtained = true;
        relic.Level = level;
        relic.Amount = amount;
    }
    double& Volts() { return ServerInfo::Instance()->m_UserInfo->Common->Money_Volt; }
    // Set runs after the page has had its first frames and sits at the origin, and the frames
    // after it let the cards settle before a test taps them. The path is stored last, ready for
    // the taps.
    Menu_Relic& Open()
    {
        Menu_Relic& page = Page<Menu_Relic>(Menu_Relic::TemplatePath);
        stepFrames();
        page.transform().setLocalPosition({});
        page.Set();
        stepFrames();
        path = PathOf(page.gameObject());
        return page;
    }
    // The shown cards in the grid's order.
    std::vector<RelicCard*> Shown(Menu_Relic& page)
    {
        // Reads the grid's child list rather than list_RelicCard, because the latter also holds
        // the cards that a smaller tab has hidden: 9 cards exist while Party shows 6.
        std::vector<RelicCard*> cards;
        for (engine::Transform* child : page.m_Grid->GetChildList()) {
            cards.push_back(child->gameObject().getComponent<RelicCard>());
        }
        return cards;
    }
    // Searches the open tab alone, so a test must switch to the relic's tab first. A missing card
    // throws, which fails the test with the id in the message instead of handing back a bad
    // reference.
    RelicCard& CardOf(Menu_Relic& page, const std::string& id)
    {
        for (RelicCard* card : Shown(page)) {
            if (card->m_RelicData->RelicName == id) {
                return *card;
            }
        }
        throw std::logic_error("no card for " + id);
    }
    // Empty until Open has run; the widget paths of the page are built on it.
    std::string path;
};

TEST_F(RelicPageTest, TabsReuseTheirCardsListOwnedRelicsFirstAndKeepTheLastTab)
{
    Own("Relic_GoldDrop");
    Own("Relic_WeaponStone");
    Own("Relic_Co_SkillCoolTimeDown");
    Menu_Relic& page = Open();
    std::vector<RelicCard*> main = Shown(page);
    ASSERT_EQ(main.size(), 9u);
    // Owned first, each group in table order.
    EXPECT_EQ(main[0]->m_RelicData->RelicName, "Relic_GoldDrop");
    EXPECT_EQ(main[1]->m_RelicData->RelicName, "Relic_WeaponStone");
    EXPECT_EQ(main[2]->m_RelicData->RelicName, "Relic_HP");
    EXPECT_EQ(page.sprites_tab[0]->spriteName(), Menu_Relic::TabOn);

    ASSERT_TRUE(ui.tap(path + "/Tab_Party"));
    const std::vector<RelicCard*> party = Shown(page);
    ASSERT_EQ(party.size(), 6u);
    EXPECT_EQ(party[0]->m_RelicData->RelicName, "Relic_Co_SkillCoolTimeDown");
    ASSERT_EQ(page.list_RelicCard.size(), 9u);
    int hidden = 0;
    for (const auto& card : page.list_RelicCard) {
        hidden += card->gameObject().activeSelf() ? 0 : 1;
    }
    // Party needs 6 of the 9 cards made for Main, so 9 - 6 = 3 are switched off and kept for the
    // next larger tab.
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(page.sprites_tab[0]->spriteName(), Menu_Relic::TabOff);
    EXPECT_EQ(page.sprites_tab[1]->spriteName(), Menu_Relic::TabOn);

    ASSERT_TRUE(ui.tap(path + "/Tab_Main"));
    EXPECT_EQ(page.list_RelicCard.size(), 9u);
    std::vector<RelicCard*> again = Shown(page);
    // Both lists are sorted by address because the question is whether the same card objects came
    // back, not which relic each one now shows.
    std::sort(main.begin(), main.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, main);

    ASSERT_TRUE(ui.tap(path + "/Tab_Util"));
    page.Set();  // the menu opens again
    EXPECT_EQ(page.CurSort, eRelicSort::Util);
    EXPECT_EQ(Shown(page).size(), 1u);
}

TEST_F(RelicPageTest, ANewPartyRelicLightsThePartyDotUntilThatTabShows)
{
    Menu_Relic& page = Open();
    // The marks are set after Open, since drawing the Main tab would already have removed the Main
    // mark before the checks.
    MyValue::dic_newRelic()[eRelicSort::Party] = true;
    MyValue::dic_newRelic()[eRelicSort::Main] = true;
    page.Set();  // the Main tab shows: its mark goes, Party's stays
    EXPECT_FALSE(page.gos_noti[0]->activeSelf());
    EXPECT_TRUE(page.gos_noti[1]->activeSelf());
    EXPECT_EQ(MyValue::dic_newRelic().count(eRelicSort::Main), 0u);
    // The counters are read just before the tap, so the two growth checks below measure what
    // switching the tab does and not what Open or Set did.
    const int badges = menu->notiCalls;
    const int hudBadges = hud->notifications;
    ASSERT_TRUE(ui.tap(path + "/Tab_Party"));
    EXPECT_FALSE(page.gos_noti[1]->activeSelf());
    EXPECT_TRUE(MyValue::dic_newRelic().empty());
    EXPECT_GT(menu->notiCalls, badges);
    EXPECT_GT(hud->notifications, hudBadges);
}

TEST_F(RelicPageTest, HoldingLevelsUpWhileTheVoltsLastThenToastsAndStops)
{
    Own("Relic_HP");
    Volts() = 3.0;
    Menu_Relic& page = Open();
    RelicCard& card = CardOf(page, "Relic_HP");
    EXPECT_EQ(card.gameObject().name(), "0");
    EXPECT_EQ(card.label_name->text(), "Lv. 1 " + Table_Localization::GetStringOrMissing("Relic_HP"));
    EXPECT_EQ(card.label_volt->text(), "1");
    EXPECT_EQ(card.sprite_bg->spriteName(), "relic_frame");
    EXPECT_EQ(card.label_name->color(), RelicCard::HaveColor);
    // Empties the list of saves, so the check after the hold sees just what the level-ups asked
    // for.
    ServerSaveBase::Clear_ServerSave();
    ASSERT_TRUE(ui.hold(path + "/RelicList/Grid/0/Button_LevelUp", 1.0));
    // Three volts at 1 volt a level pay for 1 to 2, 2 to 3 and 3 to 4. The next repeat finds 0
    // volts, shows the toast and stops the hold, although the button is held for the full second.
    EXPECT_EQ(Relic("Relic_HP").Level, 4);
    EXPECT_DOUBLE_EQ(Volts(), 0.0);
    EXPECT_EQ(page.label_Volt->text(), "0");
    EXPECT_EQ(Toast(), RelicCard::LackVolt);
    EXPECT_FALSE(card.m_Hold->Running());
    EXPECT_EQ(hud->QuestCount(ePurpose::UpgradeRelic), 3);
    // Three level-ups leave one entry per kind of save, in this order: volts are part of
    // a1_Common, the level is part of a5_Relic.
    EXPECT_EQ(ServerSaveBase::list_serversave(), (std::vector<eServerSave>{eServerSave::a1_Common, eServerSave::a5_Relic}));
    // Every card shares the balance: the others' costs turned red.
    EXPECT_EQ(CardOf(page, "Relic_Attack").label_volt->color(), RelicCard::ShortColor);
    EXPECT_EQ(card.label_valuebefore->text(), "4.00%");
    EXPECT_EQ(card.label_valueafter->text(), "5.00%");

    Volts() = 10.0;
    stepFrames();  // the card sees the volts at its next frame
    ASSERT_TRUE(ui.tap(path + "/RelicList/Grid/0/Button_LevelUp"));  // to the top level, 5
    EXPECT_EQ(card.label_volt->text(), "MAX");
    EXPECT_EQ(card.label_valueafter->text(), "MAX");
    const std::string toast = Toast();
    // The relic is at its MaxLv of 5 here, so this tap must neither charge nor level: the volts
    // stay at 10 - 1 = 9.
    ASSERT_TRUE(ui.tap(path + "/RelicList/Grid/0/Button_LevelUp"));
    EXPECT_EQ(Relic("Relic_HP").Level, 5);
    EXPECT_DOUBLE_EQ(Volts(), 9.0);
    EXPECT_EQ(Toast(), toast);  // at the top level with volts enough: nothing
}

TEST_F(RelicPageTest, ARelicNotOwnedOnlyToasts)
{
    Volts() = 100.0;
    Menu_Relic& page = Open();
    RelicCard& card = CardOf(page, "Relic_HP");
    EXPECT_EQ(card.gameObject().name(), "1");
    EXPECT_EQ(card.sprite_bg->spriteName(), "relic_frame01");
    EXPECT_EQ(card.label_desc->color(), RelicCard::NotHaveColor);
    EXPECT_FALSE(card.goHave->activeSelf());
    EXPECT_TRUE(card.goNotHave->activeSelf());
    // With nothing owned the cards are named "1", not "0", so the path uses Grid/1. The 100 volts
    // rule out a lack of volts as the reason for the refusal.
    ASSERT_TRUE(ui.tap(path + "/RelicList/Grid/1/Button_LevelUp"));
    EXPECT_EQ(Toast(), RelicCard::NotOwned);
    EXPECT_DOUBLE_EQ(Volts(), 100.0);
    EXPECT_EQ(Relic(Shown(page).front()->m_RelicData->RelicName).Level, 0);
}

TEST_F(RelicPageTest, EachStepOfTheHeroLevelUpGoldRelicRedrawsThePortraits)
{
    Own("Relic_HeroLevelUpGold");
    Volts() = 100.0;
    Open();
    ASSERT_TRUE(ui.hold(path + "/RelicList/Grid/0/Button_LevelUp", 0.35));
    // The press acted once; the four repeated calls so far only counted down, and redrew all the same.
    EXPECT_EQ(Relic("Relic_HeroLevelUpGold").Level, 2);
    // One redraw for the press and one for each of the four repeats: 1 + 4 = 5, although the level
    // rose just once.
    EXPECT_EQ(hud->portraitResets, 5);
}

TEST_F(RelicPageTest, CopiesPerTranscendenceAndUnitsFollowTheRelic)
{
    // The copies needed depend on the grade: 10 for A, 25 for B, 30 for C and 50 for D. The button
    // shows from exactly that amount on, so 10/10 and 30/30 have it while 49/50 does not.
    struct Case {
        const char* id;
        int amount;
        const char* copies;
        bool button;
        const char* unit;
    };
    const Case cases[] = {
        {"Relic_HP", 10, "10/10", true, "%"},                     // A
        {"Relic_Attack", 10, "10/25", false, "%"},                // B
        {"Relic_CriticalChance", 30, "30/30", true, "%"},         // C
        {"Relic_CriticalDamage", 49, "49/50", false, "%"},        // D
        {"Relic_SkillCoolTimeDown", 0, "0/50", false, "초"},
        {"Relic_Co_SkillCoolTimeDown", 0, "0/25", false, "초"},
        {"Relic_TimeattackPlayTime", 0, "0/25", false, "초"},
        {"Relic_GolVolPlayTime", 0, "0/25", false, "초"},
    };
    for (const Case& c : cases) {
        Own(c.id, 1, c.amount);
    }
    Menu_Relic& page = Open();
    for (const char* tab : {"Tab_Main", "Tab_Party", "Tab_Adventure"}) {
        ASSERT_TRUE(ui.tap(path + "/" + tab));
        for (const Case& c : cases) {
            const Table_Relic& table = *Table_Relic::Instance();
            const RelicData* row = table.Get_RelicData(*EnumFromName<eRelic>(c.id));
            // CardOf sees just the open tab, so relics of other tabs are skipped here and come up
            // when their own tab has been tapped.
            if (row->SortType != page.CurSort) {
                continue;
            }
            SCOPED_TRACE(c.id);
            RelicCard& card = CardOf(page, c.id);
            EXPECT_EQ(card.label_cardamount->text(), c.copies);
            EXPECT_EQ(card.go_TrancendenceLevelUpBtn->activeSelf(), c.button);
            EXPECT_EQ(card.label_valuebefore->text(), std::string("1.00") + c.unit);
            EXPECT_EQ(card.label_valueafter->text(), std::string("2.00") + c.unit);
            if (c.button) {
                EXPECT_FLOAT_EQ(card.pb_cardamount->value(), 1.0f);
            }
        }
    }
}

// The expected numbers are 100 - 10.5 * t with the fraction cut off: t = 1 gives 89.5 and so 89, t
// = 3 gives 68.5 and so 68, t = 9 gives 5.5 and so 5. From t = 10 on the result is below zero,
// which the test accepts as any value up to 0.
TEST_F(RelicPageTest, TheChanceFallsTenAndAHalfPointsPerLevelTruncated)
{
    const int expected[] = {100, 89, 79, 68, 58, 47, 37, 26, 16, 5};
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(RelicTrancendence::Get_Probability(t), expected[t]) << t;
    }
    EXPECT_LE(RelicTrancendence::Get_Probability(10), 0);
    EXPECT_LE(RelicTrancendence::Get_Probability(11), 0);
}

class RelicTranscendTest : public RelicPageTest {
protected:
    // Opens the popup through the card of `id`, the only owned relic of its tab.
    RelicTrancendence& OpenPopup(const std::string& id, int amount, int transcendence)
    {
        // The amount has to reach the grade's number of copies, because the card offers its
        // transcendence button from there on. At relic level 1 the popup's values start from 1.00.
        Own(id, 1, amount);
        Relic(id).TranscendenceLevel = transcendence;
        Open();
        const eRelicSort sort = Table_Relic::Instance()->Get_RelicData(*EnumFromName<eRelic>(id))->SortType;
        // EXPECT is used instead of ASSERT because a fatal gtest assertion returns without a
        // value, which a helper returning a reference cannot do.
        EXPECT_TRUE(ui.tap(path + "/Tab_" + std::string(*EnumToName(sort))));
        EXPECT_TRUE(ui.tap(path + "/RelicList/Grid/0/Button_Transcendence"));
        RelicTrancendence& popup = *RelicTrancendence::Instance();
        stepFrames();
        popupPath = PathOf(popup.gameObject());
        return popup;
    }
    // Needs OpenPopup first, which fills popupPath; child is a path below the popup, such as
    // "Success/Panel".
    bool Tap(const std::string& child) { return ui.tap(popupPath + "/" + child); }
    std::string popupPath;
};

TEST_F(RelicTranscendTest, TheFirstAttemptAlwaysSucceedsAndATapFirstDismissesTheResult)
{
    RelicTrancendence& popup = OpenPopup("Relic_HP", 10, 0);  // grade A: 10 copies
    ASSERT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.label_probability->text(), "초월 확률 100%");
    EXPECT_EQ(popup.label_cardamonut->text(), "10/10");
    EXPECT_EQ(popup.label_name->text(), "Lv. 0 " + Table_Localization::GetStringOrMissing("Relic_HP"));
    EXPECT_EQ(popup.label_before->text(), "1.00%");
    EXPECT_EQ(popup.label_after->text(), "1.50%");  // the same level, one transcendence more
    ServerSaveBase::Clear_ServerSave();
    // The highest roll, 99, still lies below the chance of 100, so success here shows that no roll
    // can fail at transcendence level 0.
    RandomSource::Script({0.995});  // roll 99
    ASSERT_TRUE(Tap("Button_Transcend"));
    EXPECT_EQ(Relic("Relic_HP").TranscendenceLevel, 1);
    EXPECT_EQ(Relic("Relic_HP").Amount, 0);
    EXPECT_TRUE(popup.go_success->activeSelf());
    EXPECT_EQ(popup.label_probability->text(), "초월 확률 89%");
    EXPECT_EQ(ServerSaveBase::list_serversave(), std::vector<eServerSave>{eServerSave::a5_Relic});
    // The page redrew after the success: the card's copies and button follow.
    EXPECT_FALSE(CardOf(*Menu_Relic::Instance(), "Relic_HP").go_TrancendenceLevelUpBtn->activeSelf());

    const std::string toast = Toast();
    // The toast is compared before and after to show that this tap starts no new attempt. With 0
    // copies left an attempt would toast LackCards, as the next tap on the button does.
    ASSERT_TRUE(Tap("Success/Panel"));  // only hides the overlay
    EXPECT_FALSE(popup.go_success->activeSelf());
    EXPECT_EQ(Toast(), toast);
    ASSERT_TRUE(Tap("Button_Transcend"));
    EXPECT_EQ(Toast(), RelicTrancendence::LackCards);
    EXPECT_EQ(Relic("Relic_HP").TranscendenceLevel, 1);
}

TEST_F(RelicTranscendTest, AtLevelOneRollsBelowEightyNineSucceedAndEveryAttemptSpendsTheCopies)
{
    RelicTrancendence& popup = OpenPopup("Relic_HP", 10, 1);
    EXPECT_EQ(popup.label_probability->text(), "초월 확률 89%");
    struct Case {
        int roll;
        bool success;
    };
    // The cases sit on both sides of the limit: 88 is below 89 and succeeds, 89 is not and fails.
    // 0 and 99 are the ends of the range.
    for (const Case c : {Case{88, true}, Case{0, true}, Case{89, false}, Case{99, false}}) {
        SCOPED_TRACE(c.roll);
        Relic("Relic_HP").Amount = 10;
        Relic("Relic_HP").TranscendenceLevel = 1;
        // The previous attempt spent the copies and the new 10 were written straight into the
        // account, so the page is redrawn before its button is tapped again.
        Menu_Relic::Instance()->Set();
        ASSERT_TRUE(ui.tap(path + "/RelicList/Grid/0/Button_Transcendence"));
        // The added half aims at the middle of a roll's range: 88 becomes 0.885, which
        // floating-point rounding cannot push over to 87 or 89.
        RandomSource::Script({(c.roll + 0.5) / 100.0});
        ASSERT_TRUE(Tap("Button_Transcend"));
        EXPECT_EQ(Relic("Relic_HP").TranscendenceLevel, c.success ? 2 : 1);
        EXPECT_EQ(Relic("Relic_HP").Amount, 0);
        EXPECT_EQ(popup.go_success->activeSelf(), c.success);
        EXPECT_EQ(popup.go_fail->activeSelf(), !c.success);
        popup.OnClick_Back();
    }
}

TEST_F(RelicTranscendTest, TheBackKeyHidesTheResultBeforeClosing)
{
    RelicTrancendence& popup = OpenPopup("Relic_Attack", 25, 2);  // grade B: 25 copies
    // At transcendence level 2 the chance is 79, so roll 99 fails and brings up the fail overlay
    // that the first back key press must hide. The popup itself closes on the second press.
    RandomSource::Script({0.995});
    ASSERT_TRUE(Tap("Button_Transcend"));
    ASSERT_TRUE(popup.go_fail->activeSelf());
    world().system<engine::InputSystem>().injectBackKeyPress();
    stepFrames();
    EXPECT_FALSE(popup.go_fail->activeSelf());
    EXPECT_TRUE(popup.gameObject().activeSelf());
    world().system<engine::InputSystem>().injectBackKeyPress();
    stepFrames();
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(RelicTranscendTest, AtTheTopTranscendenceLevelNothingCanBeTried)
{
    RelicTrancendence& popup = OpenPopup("Relic_HP", 10, 2);
    // The popup is opened one level lower and the record is then raised to TranscendenceMaxLv 3 by
    // hand, hence the explicit Set_UI. The 10 copies would be enough for grade A, so the refusal
    // comes from the top level, and the copies must remain.
    Relic("Relic_HP").TranscendenceLevel = 3;  // the row's top
    popup.Set_UI();
    EXPECT_EQ(popup.label_probability->text(), "초월 만렙");
    EXPECT_EQ(popup.label_before->text(), "");
    EXPECT_EQ(popup.label_after->text(), "");
    ASSERT_TRUE(Tap("Button_Transcend"));
    EXPECT_EQ(Toast(), RelicTrancendence::MaxText);
    EXPECT_EQ(Relic("Relic_HP").Amount, 10);
    EXPECT_EQ(Relic("Relic_HP").TranscendenceLevel, 3);
}

TEST_F(RelicTranscendTest, TheRaidPlayTimeRelicShowsSecondsInThePopupToo)
{
    RelicTrancendence& popup = OpenPopup("Relic_GolVolPlayTime", 25, 0);
    EXPECT_EQ(popup.label_before->text(), "1.00초");
}

}  // namespace
