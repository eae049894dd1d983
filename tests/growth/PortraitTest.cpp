// The party portraits: cost, bar and frame from the gold balance, the held level-up, the duel and the
// duel deck slots.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/LocalBackup.h"
#include "account/ServerSaveBase.h"
#include "engine/core/Preferences.h"
#include "growth/PCPrefab.h"

namespace {

using growthtest::GrowthTest;

// Makes portraits from their template and compares what they show with the account. A test
// prepares tables, account and, where needed, field actors, then gives the portrait a hero with
// Set, or a deck slot with Set_PvPDeck. UpdateGold draws the price, bar and frame from the
// balance, and presses go through the Portrait widget.
class PortraitTest : public GrowthTest {
protected:
    PCPrefab& Portrait()
    {
        // Each call clones another portrait and points path at the new one. Cost and the taps
        // therefore mean the latest, while references to earlier portraits can still be used.
        PCPrefab* portrait = VoUtil::Get_Clone<PCPrefab>(PCPrefab::TemplatePath, &world().find("Root")->transform());
        path = PathOf(portrait->gameObject());
        return *portrait;
    }
    SC_PC& Pc(int id) { return (*ServerInfo::Instance()->m_UserInfo->PC)[static_cast<std::size_t>(id - 1)]; }
    std::string Cost() { return world().find(path + "/Info/Label_Cost")->getComponent<engine::ui::Label>()->text(); }
    std::string path;
};

TEST_F(PortraitTest, GoldBelowTheCostShowsTheUncoveredFrameAPartialBarAndPressesDoNothing)
{
    LoadGrowthTables();
    GrowthAccount(4.0);
    PutHeroesOnTheField();
    PCPrefab& portrait = Portrait();
    portrait.Set("Hero1", driver->heroes[0]);
    portrait.UpdateGold();

    EXPECT_EQ(portrait.sprite_frame->spriteName(), "ch_frame02");
    // The bar shows the share of the price that is covered: 4 gold of 10 is 0.4.
    EXPECT_FLOAT_EQ(portrait.progressbar_lvup->value(), 0.4f);
    EXPECT_EQ(Cost(), "10");
    ASSERT_TRUE(ui.hold(path + "/Portrait", 0.5));
    EXPECT_EQ(Pc(1).Level, 1);
}

TEST_F(PortraitTest, ACoveredHoldOfFourHundredFiftyMillisecondsGivesTwoLevels)
{
    // The relic takes 50 percent off a price of 10, so each level costs 5 here. It is added to the
    // account before the portrait is drawn.
    LoadGrowthTables(20, 10.0, "", combattest::RelicRow("Relic_HeroLevelUpGold", 50.0f));
    GrowthAccount(100.0);
    SC_Relic relic;
    relic.Level = 1;
    ServerInfo::Instance()->m_UserInfo->Relics->TryAdd("Relic_HeroLevelUpGold", relic);
    PutHeroesOnTheField();
    PCPrefab& portrait = Portrait();
    portrait.Set("Hero2", driver->heroes[1]);
    portrait.UpdateGold();
    ASSERT_EQ(portrait.sprite_frame->spriteName(), "ch_frame03");
    EXPECT_EQ(Cost(), "5");
    ServerSaveBase::Clear_ServerSave();

    // The press gives the first level and the repeat at 0.4 s the second, so hero 2 goes from 1 to
    // 3 and 100 gold falls to 90.
    ASSERT_TRUE(ui.hold(path + "/Portrait", 0.45));
    EXPECT_EQ(Pc(2).Level, 3);
    EXPECT_DOUBLE_EQ(ServerInfo::Instance()->m_UserInfo->Common->Money_Gold, 90.0);
    EXPECT_EQ(world().find(path + "/Info/Label_Lv")->getComponent<engine::ui::Label>()->text(), "3");
    EXPECT_EQ(LocalBackup::Read("PC_2_Level"), "3");
    EXPECT_EQ(ServerSaveBase::list_serversave(), (std::vector<eServerSave>{eServerSave::a1_Common, eServerSave::a2_PC, eServerSave::a6_Mission}));
    // The repeat must end with the release; left running, it would go on spending gold.
    EXPECT_FALSE(portrait.m_Hold->Running());
}

TEST_F(PortraitTest, TheLevellingCapShowsMaxAndTheUncoveredFrame)
{
    // Two rows price the steps from levels 1 and 2, so level 3 is the cap. Gold covers any price
    // here, and the uncovered frame comes from the cap alone.
    LoadGrowthTables(2);
    GrowthAccount(1000.0);
    PutHeroesOnTheField();
    Pc(1).Level = 3;
    PCPrefab& portrait = Portrait();
    portrait.Set("Hero1", driver->heroes[0]);
    portrait.UpdateGold();
    EXPECT_EQ(Cost(), "MAX");
    EXPECT_EQ(portrait.sprite_frame->spriteName(), "ch_frame02");
    ASSERT_TRUE(ui.tap(path + "/Portrait"));
    EXPECT_EQ(Pc(1).Level, 3);
}

TEST_F(PortraitTest, InADuelTheFrameIsHiddenAndPressesDoNothing)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    PutHeroesOnTheField();
    // Gold and table would allow a level, so the game mode is what blocks the press. It is set
    // before the portrait is filled.
    driver->m_eGameMode = eGameMode::PvP;
    PCPrefab& portrait = Portrait();
    portrait.Set("Hero1", driver->heroes[0]);
    portrait.UpdateGold();
    EXPECT_FALSE(portrait.sprite_frame->gameObject().activeSelf());
    ASSERT_TRUE(ui.tap(path + "/Portrait"));
    EXPECT_EQ(Pc(1).Level, 1);
}

TEST_F(PortraitTest, DeckSlotsShowTheRecordAndNeverLevel)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Pc(3).Level = 7;
    Pc(3).TranscendLevel = 2;
    PCPrefab& slot = Portrait();
    // Takes a hero id and not a list index. No actors are on the field in this test: level and
    // transcendence come straight from the account record.
    slot.Set_PvPDeck(3);
    EXPECT_TRUE(slot.arrNot[0]->activeSelf());
    EXPECT_EQ(slot.label_lv->text(), "7");
    EXPECT_EQ(slot.label_what->text(), "2");
    EXPECT_EQ(slot.sprite_character->spriteName(), "Hero3");
    EXPECT_FALSE(slot.sprite_frame->gameObject().activeSelf());
    ASSERT_TRUE(ui.tap(path + "/Portrait"));
    EXPECT_EQ(Pc(3).Level, 7);

    PCPrefab& empty = Portrait();
    // No hero has this id, and the slot hides its info in the same way as for 0 below.
    empty.Set_PvPDeck(99);
    EXPECT_FALSE(empty.arrNot[0]->activeSelf());

    // A slot emptied after a hero keeps neither its face nor a level-up frame.
    slot.Set_PvPDeck(0);
    EXPECT_FALSE(slot.arrNot[0]->activeSelf());
    EXPECT_FALSE(slot.sprite_character->gameObject().activeSelf());
    EXPECT_FALSE(slot.sprite_frame->gameObject().activeSelf());
    // Emptying the slot switched the face off, so filling it again must switch it back on.
    slot.Set_PvPDeck(3);
    EXPECT_TRUE(slot.sprite_character->gameObject().activeSelf());
}

TEST_F(PortraitTest, ClearingAPortraitHidesItsInfo)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    PutHeroesOnTheField();
    PCPrefab& portrait = Portrait();
    portrait.Set("Hero1", driver->heroes[0]);
    EXPECT_TRUE(portrait.arrNot[0]->activeSelf());
    portrait.Set("", nullptr);
    EXPECT_FALSE(portrait.arrNot[0]->activeSelf());
    EXPECT_FALSE(portrait.sprite_frame->gameObject().activeSelf());
    // The actor must be let go as well, or the cleared portrait would still point at the hero it
    // showed before.
    EXPECT_FALSE(portrait.pcActor);
}

}  // namespace
