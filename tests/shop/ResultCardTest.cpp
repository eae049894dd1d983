// The draw result card: grade frames and glows, refilling, the turn clip, the open-at-once form and the
// symbol layout; and the obtained-items popup showing such cards with its stone line.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "data/TableBase.h"
#include "data/VoUtil_Data.h"
#include "engine/ui/Panel.h"
#include "data/Table_Player.h"
#include "growth/ObtainPopup.h"
#include "shop/DrawlotsHeroCard.h"

namespace {

using growthtest::GrowthTest;

// The cards are made from the real template but filled with rows built by hand, so each test picks
// the grade, tier and star count it needs. Card() expects the world to have an object named "Root"
// to hang the card under.
class ResultCardTest : public GrowthTest {
protected:
    DrawlotsHeroCard& Card()
    {
        return *VoUtil::Get_Clone<DrawlotsHeroCard>(DrawlotsHeroCardBase::TemplatePath, &world().find("Root")->transform());
    }
    // The lit glow's index, -1 for none; fails for more than one.
    static int Glow(const DrawlotsHeroCard& card)
    {
        // A second lit glow fails the expectation in the loop, and the function then goes on and
        // returns the last one found.
        int lit = -1;
        for (std::size_t i = 0; i < card.gos_FrameEffect.size(); ++i) {
            if (card.gos_FrameEffect[i]->activeSelf()) {
                EXPECT_EQ(lit, -1) << "two glows";
                lit = static_cast<int>(i);
            }
        }
        return lit;
    }
    static PcWeaponData Weapon(eWeaponGrade grade)
    {
        PcWeaponData row;
        row.Grade = grade;
        row.ItemIcon = "weapon_icon";
        // The refill test counts this many lit stars.
        row.Star = 3;
        return row;
    }
    static PlayerData Hero(int job)
    {
        PlayerData row;
        row.Job = job;
        row.Prefap = "Archer";
        return row;
    }
    static RelicData Relic(eWeaponGrade grade)
    {
        RelicData row;
        row.Grade = grade;
        row.RelicName = "relic_icon01";
        return row;
    }
};

TEST_F(ResultCardTest, FramesAndGlowsByKindAndGrade)
{
    // Filling is a function because the card's Set differs by kind: weapons also take a scale,
    // heroes and relics don't.
    struct Case {
        const char* what;
        std::function<void(DrawlotsHeroCard&)> fill;
        const char* frame;  // null: not checked
        int glow;
    };
    const PcWeaponData s = Weapon(eWeaponGrade::S), c = Weapon(eWeaponGrade::C), r = Weapon(eWeaponGrade::R),
                       a = Weapon(eWeaponGrade::A);
    const PlayerData h1 = Hero(1), h2 = Hero(2), h3 = Hero(3), h4 = Hero(4);
    const RelicData ra = Relic(eWeaponGrade::A), rb = Relic(eWeaponGrade::B), rc = Relic(eWeaponGrade::C);
    // The glow index depends on the kind as well as the grade: an A weapon lights 3 but an A relic
    // lights 1, and tier 3 heroes share 0 with B relics. The relic frames also show that the
    // background comes from the grade, since every relic row here names "relic_icon01".
    const Case cases[] = {
        {"S weapon", [&](DrawlotsHeroCard& k) { k.Set(s, 1.0f); }, "Drawlots_WeaponFrame_06", 1},
        {"C weapon", [&](DrawlotsHeroCard& k) { k.Set(c, 1.0f); }, "Drawlots_WeaponFrame_03", -1},
        {"R weapon", [&](DrawlotsHeroCard& k) { k.Set(r, 1.0f); }, "Drawlots_WeaponFrame_07", 2},
        {"A weapon", [&](DrawlotsHeroCard& k) { k.Set(a, 1.0f); }, "Drawlots_WeaponFrame_05", 3},
        {"tier 1 hero", [&](DrawlotsHeroCard& k) { k.Set(h1); }, "ch_frame01_01_01", -1},
        {"tier 2 hero", [&](DrawlotsHeroCard& k) { k.Set(h2); }, nullptr, -1},
        {"tier 3 hero", [&](DrawlotsHeroCard& k) { k.Set(h3); }, nullptr, 0},
        {"tier 4 hero", [&](DrawlotsHeroCard& k) { k.Set(h4); }, "ch_frame01_04_01", 1},
        {"A relic", [&](DrawlotsHeroCard& k) { k.Set(ra); }, "relic_icon04", 1},
        {"B relic", [&](DrawlotsHeroCard& k) { k.Set(rb); }, "relic_icon03", 0},
        {"C relic", [&](DrawlotsHeroCard& k) { k.Set(rc); }, "relic_icon02", -1},
    };
    // One card serves all the cases on purpose. Each case ends turned and possibly glowing, so the
    // checks after the next fill also show that Set clears what the previous case left.
    DrawlotsHeroCard& card = Card();
    stepFrames();
    for (const Case& k : cases) {
        k.fill(card);
        EXPECT_FALSE(card.Turn()) << k.what;
        EXPECT_EQ(Glow(card), -1) << k.what;
        // The background is set by the fill itself, while the glow must wait until the card has
        // turned.
        if (k.frame != nullptr) {
            EXPECT_EQ(card.sprite_bg->spriteName(), k.frame) << k.what;
        }
        // Called directly in place of the turn clip, so the table needs no animation time. The
        // clip has its own test below.
        card.Turn_Complete();
        EXPECT_TRUE(card.Turn()) << k.what;
        EXPECT_EQ(Glow(card), k.glow) << k.what;
    }
}

TEST_F(ResultCardTest, ARefilledCardIsFaceDownWithoutGlowAndTheClipTurnsIt)
{
    DrawlotsHeroCard& card = Card();
    stepFrames();
    const PlayerData hero = Hero(4);
    card.Set(hero);
    EXPECT_EQ(card.sprite_back_bg->spriteName(), "HeroDrawlots_CardBack");
    // The scale a hero gets, as its Set takes none.
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 0.9f);
    card.Anim_Turn();
    // Long enough for the clip to finish. Turn_Complete is not called by this test, so the turned
    // state and the glow must come from playing the clip.
    stepSeconds(1.0);
    EXPECT_TRUE(card.Turn());
    // Index 1 is the front and index 0 the back; exactly one of the two is active at a time.
    EXPECT_TRUE(card.gos_backandfront[1]->activeSelf());
    EXPECT_FALSE(card.gos_backandfront[0]->activeSelf());
    EXPECT_EQ(Glow(card), 1);

    const PcWeaponData weapon = Weapon(eWeaponGrade::S);
    // Refilling a card that is turned, lit and showing a hero must undo all of it: face down, no
    // glow, the weapon's back, the given scale and no hero row. Anything left over would give away
    // the next draw or mix two kinds on one card.
    card.Set(weapon, 0.55f);
    EXPECT_FALSE(card.Turn());
    EXPECT_EQ(Glow(card), -1);
    EXPECT_TRUE(card.gos_backandfront[0]->activeSelf());
    EXPECT_FALSE(card.gos_backandfront[1]->activeSelf());
    EXPECT_EQ(card.sprite_back_bg->spriteName(), "Drawlots_WeaponFrame_Back");
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 0.55f);
    EXPECT_EQ(card.m_PlayerData, nullptr);
    int stars = 0;
    // The row of stars is made of child objects switched on or off, so the active ones are counted
    // rather than the children.
    for (engine::Transform* star : card.tf_Star->transform().children()) {
        stars += star->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(stars, 3);

    // A relic keeps the back it had.
    const RelicData relic = Relic(eWeaponGrade::B);
    card.Set(relic);
    // This is the weapon's back from the fill just before. The result depends on that order,
    // because the relic's fill does not choose a back of its own.
    EXPECT_EQ(card.sprite_back_bg->spriteName(), "Drawlots_WeaponFrame_Back");
}

TEST_F(ResultCardTest, OpenAtOnceLeavesNoClipPlayerAndShowsTheFront)
{
    DrawlotsHeroCard& card = Card();
    stepFrames();
    const PcWeaponData weapon = Weapon(eWeaponGrade::S);
    card.Set_ImmediateOpen(weapon);
    // An open card has nothing to animate, so both the clip player and the front's own panel must
    // be gone. The turned state and the glow are then set with neither a clip nor a call to
    // Turn_Complete.
    EXPECT_EQ(card.getComponent<engine::ClipPlayer>(), nullptr);
    EXPECT_EQ(card.gos_backandfront[1]->getComponent<engine::ui::Panel>(), nullptr);
    EXPECT_TRUE(card.gos_backandfront[1]->activeSelf());
    EXPECT_FALSE(card.gos_backandfront[0]->activeSelf());
    EXPECT_TRUE(card.Turn());
    EXPECT_EQ(Glow(card), 1);
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 0.9f);
    card.Anim_Turn();  // no clip player: nothing
    stepFrames();
}

TEST_F(ResultCardTest, ASymbolIconStandsOverItsBackingBelowTheCentre)
{
    DrawlotsHeroCard& card = Card();
    stepFrames();
    PcSymbolData symbol;
    symbol.Grade = eWeaponGrade::B;
    symbol.ItemIcon = "Symbol_F_1";
    card.Set(symbol, 1.0f);
    // The hero sprite doubles as the symbol's icon. At depth 3 it draws over its backing at depth
    // 2, and at 120 wide it leaves the 150 wide backing visible around it.
    const engine::ui::Sprite& icon = *card.sprite_hero;
    const engine::ui::Sprite& backing = *card.sprite_symbolbackpan;
    EXPECT_FLOAT_EQ(icon.width(), 120.0f);
    EXPECT_FLOAT_EQ(icon.height(), 120.0f);
    EXPECT_EQ(icon.depth(), 3);
    EXPECT_EQ(icon.transform().localPosition(), engine::Vector3(0.0f, -7.0f, 0.0f));
    EXPECT_FLOAT_EQ(backing.width(), 150.0f);
    EXPECT_EQ(backing.depth(), 2);
    // Both sprites share a parent, so their local positions can be compared directly: the backing
    // is at the origin and the icon 7 units below it.
    EXPECT_EQ(backing.transform().parent(), icon.transform().parent());
    EXPECT_EQ(backing.transform().localPosition(), engine::Vector3());
    EXPECT_TRUE(backing.gameObject().activeSelf());
    EXPECT_EQ(card.sprite_bg->spriteName(), "Drawlots_WeaponFrame_04");
}

class PopupCardsTest : public GrowthTest {};

TEST_F(PopupCardsTest, ThreeHeroesWithStonesShowThreeOpenCardsAndTheHeroStoneLine)
{
    TableBase::Instance();
    GrowthAccount(0.0);
    const std::vector<PlayerData>& heroes = Table_Player::Instance()->list_PlayerData;
    // The loop below reads the first three rows by index, so the test stops here if the table has
    // fewer.
    ASSERT_GE(heroes.size(), 3u);
    std::vector<ObtainItem> items;
    for (std::size_t i = 0; i < 3; ++i) {
        items.push_back(ObtainItem{eItem::Hero, heroes[i].Prefap, 1.0});
    }
    ObtainPopup& popup = *ObtainPopup::Instance();
    // The number is the amount of stones for the line under the cards. The other overload, used
    // further down, takes a callback and no stones.
    popup.Set(items, 300.0);
    stepFrames();
    std::vector<DrawlotsHeroCard*> cards = popup.m_GrideItem->gameObject().getComponentsInChildren<DrawlotsHeroCard>();
    ASSERT_EQ(cards.size(), 3u);
    for (DrawlotsHeroCard* card : cards) {
        // Nothing here plays the turn or completes it, so the popup has to fill its cards in the
        // open-at-once form.
        EXPECT_TRUE(card->Turn());
        EXPECT_TRUE(card->gos_backandfront[1]->activeSelf());
        EXPECT_NE(card->m_PlayerData, nullptr);
    }
    EXPECT_TRUE(popup.gos_background[1]->activeSelf());
    EXPECT_FALSE(popup.gos_background[0]->activeSelf());
    // The whole line is switched through the sprite's parent, which also hides the amount. The
    // sprite's own flag would not tell whether the line shows.
    EXPECT_TRUE(popup.sprite_stone->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(popup.sprite_stone->spriteName(), VoUtil::Get_eItemSpriteName(eItem::HeroStone, ""));
    EXPECT_EQ(popup.label_stoneamount->text(), "300");

    // A later opening with a weapon (no stones) shows the card and no stone line.
    popup.Set({ObtainItem{eItem::Weapon, "LSword_Iron", 1.0}}, engine::Action<>());
    // The popup is the same object as before, so after this frame the three hero cards must be
    // gone from the grid and the single weapon card must be the only one counted.
    stepFrames();
    EXPECT_EQ(popup.m_GrideItem->gameObject().getComponentsInChildren<DrawlotsHeroCard>().size(), 1u);
    EXPECT_FALSE(popup.sprite_stone->transform().parent()->gameObject().activeSelf());
}

}  // namespace
