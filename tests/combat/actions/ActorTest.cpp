// The actor base: the hit flash, the damage number and the HP bar of a hit, and the stat accessors.

#include <gtest/gtest.h>

#include "CombatTestSupport.h"
#include "combat/actions/Actor.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/ScreenFollower.h"
#include "framework/PowerSaving.h"
#include "framework/VoUtil.h"

namespace {

using combattest::BarStandIn;

// Gives an actor a main renderer with two materials and a second renderer on a child object, so
// that the flash can be checked on both. The pointers do not own anything; the components belong
// to objects of the test's world.
class ActorTest : public combattest::CombatTest {
protected:
    ActorTest()
    {
        engine::SceneObject& object = world().createObject("Body");
        body = &object.addComponent<Actor>();
        main = &object.addComponent<engine::Renderer>();
        main->setMaterials({engine::Material("Skin"), engine::Material("Cloth")});
        engine::SceneObject& extraObject = world().createObject("Cape", &object);
        extra = &extraObject.addComponent<engine::Renderer>();
        body->m_render = main;
        body->m_arrRender.emplace_back(extra);
    }

    /// The hit with the base display, as the overrides call it.
    void Hit(double damage, bool critical, double ratio, bool effect = true)
    {
        // The empty text means no prefix before the number, and the null and None arguments leave
        // out what these tests do not look at.
        body->SetDamege(damage, critical, ratio, nullptr, "", effect, false, eMonsterType::None);
    }

    Actor* body = nullptr;
    engine::Renderer* main = nullptr;
    engine::Renderer* extra = nullptr;
};

// Each step adds 0.16, from 1.16 to 2.92 at the twelfth. A thirteenth such step would give 3.08,
// so it is held at 3, and the one after it restores 1 and clears the flag.
TEST_F(ActorTest, TheFlashRisesToThreeAndFallsBackToOne)
{
    body->m_fDamegeEffectMaxTime = 0.25f;
    body->DamegeEffect();
    EXPECT_FALSE(main->materials()[0].hasFloat("_LightLevel"));  // nothing before the first hit

    Hit(10, false, 0.5);
    std::vector<float> levels;
    for (int step = 0; step < 14; ++step) {
        body->DamegeEffect();
        // Reading the second material, and the child's renderer below, shows that the flash is not
        // limited to the first material of the main renderer.
        levels.push_back(main->materials()[1].getFloat("_LightLevel"));
        EXPECT_FLOAT_EQ(extra->material().getFloat("_LightLevel"), levels.back());
    }
    for (int step = 0; step < 12; ++step) {
        EXPECT_NEAR(levels[static_cast<std::size_t>(step)], 1.16f + 0.16f * static_cast<float>(step), 1e-4f) << step;
    }
    EXPECT_FLOAT_EQ(levels[12], 3.0f);  // the step that ends the flash still writes 3
    EXPECT_FLOAT_EQ(levels[13], 1.0f);
    EXPECT_FALSE(body->m_bDamegeEffect);
}

TEST_F(ActorTest, AFrozenBodyNeverFlashes)
{
    // Set before the hit, because a frozen body must not start a flash at all.
    body->m_bIce = true;
    Hit(10, false, 0.5);
    // Twenty steps are more than the fourteen a whole flash takes. The property must be missing
    // altogether, not merely back at 1.
    for (int step = 0; step < 20; ++step) {
        body->DamegeEffect();
    }
    EXPECT_FALSE(main->materials()[0].hasFloat("_LightLevel"));
    EXPECT_FALSE(extra->material().hasFloat("_LightLevel"));
}

TEST_F(ActorTest, DamageNumberColours)
{
    Hud();
    // Creates the anchors that the damage numbers follow; the last check of the loop needs them.
    body->SetHUD(engine::Vector2(0, 1), engine::Vector2(0, 1.5f), nullptr, false);
    struct Case {
        bool mob;
        bool enemy;
        bool critical;
        engine::Color color;
    };
    const engine::Color lightBlue(0.588f, 0.639f, 1.0f, 1.0f);
    const engine::Color red(1, 0, 0, 1);
    const engine::Color white(1, 1, 1, 1);
    // A critical hit changes the colour only on monsters and the opponent's heroes. The player's
    // own heroes show light blue either way.
    const Case cases[] = {
        {false, false, false, lightBlue}, {false, false, true, lightBlue},  // the player's own heroes
        {true, false, true, red},         {true, false, false, white},      // monsters
        {false, true, true, red},         {false, true, false, white},      // the opponent's heroes
    };
    for (const Case& c : cases) {
        body->m_bMob = c.mob;
        body->m_bEnemy = c.enemy;
        body->SetDamege(12345, c.critical, 0.5, nullptr, "-", false, false, eMonsterType::None);
        const engine::ui::Label* label = body->damagetext.get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color(), c.color) << c.mob << c.enemy << c.critical;
        // The caller's text comes first and the formatted damage after it.
        std::string expected = "-";
        expected += VoUtil::GetStringNum(12345, true);
        EXPECT_EQ(label->text(), expected);
        const auto* follower = label->gameObject().getComponent<engine::ui::ScreenFollower>();
        const engine::SceneObject* anchor = follower->target();
        // The anchor hangs under the body, so the number moves along with the actor.
        EXPECT_TRUE(anchor != nullptr && anchor->transform().parent() == &body->transform());
    }
}

TEST_F(ActorTest, NoDamageNumberUnderPowerSaving)
{
    combattest::HudStandIn& hud = Hud();
    engine::SceneObject& cover = world().createObject("PowerSaving");
    // The active state of this object decides, not its mere presence: the same hit gives a label
    // as soon as the object is switched off.
    hud.m_cPowerSaving = &cover.addComponent<PowerSaving>();
    cover.setActive(true);
    Hit(10, false, 0.5);
    EXPECT_TRUE(hud.handedLabels.empty());

    cover.setActive(false);
    Hit(10, false, 0.5);
    EXPECT_EQ(hud.handedLabels.size(), 1u);
}

TEST_F(ActorTest, AMonstersFirstHitTakesAPooledBar)
{
    combattest::HudStandIn& hud = Hud();
    // With no template and the last argument true, the bar is left to the first hit, which takes
    // it from the HUD.
    body->SetHUD(engine::Vector2(0, 1), engine::Vector2(0, 1.5f), nullptr, true);
    Hit(10, false, 0.75);
    ASSERT_EQ(hud.handedBars.size(), 1u);
    BarStandIn* bar = hud.handedBars[0];
    EXPECT_EQ(body->m_HPSlider.get(), bar);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->target, &body->tf_parent_hp->transform());
    EXPECT_EQ(bar->ratios, (std::vector<float>{0.75f}));
    // The bar is drawn under the HUD and merely follows the body through its target.
    EXPECT_EQ(bar->transform().parent(), &hud.transform());

    body->Set_Boss();  // hidden: a negative ratio takes no new bar, a ratio of 0 or more does
    Hit(10, false, -1.0);
    EXPECT_EQ(hud.handedBars.size(), 1u);
    Hit(10, false, 0.0);
    EXPECT_EQ(hud.handedBars.size(), 2u);
}

TEST_F(ActorTest, AHeroBarIsACopyOfTheTemplateShownOnTheHud)
{
    combattest::HudStandIn& hud = Hud();
    body->SetHUD(engine::Vector2(0, 2), engine::Vector2(0, 1.5f), hud.go_HpSlider_PC.get(), false);
    const HPSliderBase* bar = body->m_HPSlider.get();
    ASSERT_NE(bar, nullptr);
    // The template itself must not be used, since several heroes are given bars from it. It is
    // inactive, so the copy has to be switched on.
    EXPECT_NE(&bar->gameObject(), hud.go_HpSlider_PC.get());
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(body->tf_parent_hp->transform().localPosition(), engine::Vector3(0, 2, 0));
    ASSERT_EQ(body->list_parent_dmgtext.size(), 10u);
    // The ten anchors are scattered up to 0.2 around the given point (0, 1.5) in x and y, which
    // gives y from 1.3 to 1.7. Depth stays exactly 0.
    for (const auto& anchor : body->list_parent_dmgtext) {
        const engine::Vector3 p = anchor->transform().localPosition();
        EXPECT_TRUE(p.x >= -0.2f && p.x <= 0.2f && p.y >= 1.3f && p.y <= 1.7f && p.z == 0.0f);
    }
}

// The fraction is cut, not rounded: 99.9 reads as 99, not 100.
TEST_F(ActorTest, IntegerGettersDropTheFraction)
{
    body->Set_SkillUpMaxHP(12.5);
    body->Set_Exp(0);
    body->Set_MaxExp(99.9);
    EXPECT_EQ(body->Get_SkillUpMaxHP(), 12);
    EXPECT_EQ(body->Get_Exp(), 0);
    EXPECT_EQ(body->Get_MaxExp(), 99);
}

}  // namespace
