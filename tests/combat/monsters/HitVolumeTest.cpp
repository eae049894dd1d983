// Monster hit volumes and hazards.

#include <gtest/gtest.h>

#include "MotionTestSupport.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/ColliderSizeChangeCollision.h"
#include "combat/monsters/CollisionAndAnimation.h"
#include "combat/monsters/DragonHeadCollision.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/SawTrapActor.h"
#include "combat/monsters/ShootPoison.h"
#include "combat/monsters/SlowOBJCollision.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/SphereCollider.h"
#include "framework/ObjectPoolMgr.h"

namespace {

using engine::Vector3;
using motiontest::Victim;

// Contacts are mostly driven by calling OnTriggerEnter by hand with a collider from Toucher or
// HeroBody, so the result does not depend on two bodies really overlapping. The shipped field and
// the saw are the exceptions: there the heroes get bodies and the stepped world finds the
// contacts. Loss of HP is compared with 0.9 of the nominal damage, because that share is what
// reaches a hero of this fixture.
class HitVolumeTest : public motiontest::MotionTest {
protected:
    /// A collider on `layer` with `tag`, standing for what touches a volume.
    engine::Collider& Toucher(int layer, const std::string& tag = "Untagged")
    {
        // Each call creates a fresh object at its default place; only its layer and tag matter to
        // the volumes under test.
        engine::SceneObject& object = world().createObject("Toucher");
        object.setLayer(layer);
        object.setTag(tag);
        return object.addComponent<engine::SphereCollider>(0.5f);
    }
    // Makes a hero count as a hero for the volumes by putting it on the PcCollider layer. Every
    // call adds one more sphere, so call it once per hero in a test.
    engine::Collider& HeroBody(PCActor& hero)
    {
        hero.gameObject().setLayer(GameLayers::PcCollider);
        return hero.gameObject().addComponent<engine::SphereCollider>(0.5f);
    }
    // A null owner selects the damage rule for volumes without an owner. The other flag decides
    // whether a contact may end the volume at all.
    MobWeaponCollision& Volume(MonsterActor* owner, bool destroyAfter)
    {
        MobWeaponCollision& volume = world().createObject("Volume").addComponent<MobWeaponCollision>();
        volume.m_MonsterActor = owner;
        volume.Destroy_AfterCollision = destroyAfter;
        return volume;
    }
};

// The number given to Set_MobAttack chooses which attack value of the owner the next contact
// deals: 2 takes Attack2, so 20 nominal costs the hero 18. An unknown number such as 7 falls back
// to Attack1.
TEST_F(HitVolumeTest, SetMobAttackPicksTheOwnersAttackAndIgnoresBadEvents)
{
    Victim& owner = Foe({30.0f, 0.0f, 0.0f});
    owner.m_MonsterData->Attack1 = 10.0;
    owner.m_MonsterData->Attack2 = 20.0;
    owner.m_MonsterData->Attack3 = 30.0;
    engine::SceneObject& weapon = world().createObject("Weapon");
    // The blade and the volume must share one object: the event component is handed only the
    // collider, and that is its sole link to the volume.
    engine::Collider& blade = weapon.addComponent<engine::SphereCollider>(0.5f);
    MobWeaponCollision& volume = weapon.addComponent<MobWeaponCollision>();
    volume.m_MonsterActor = &owner;
    ColliderContorlbyAnimationEvent& events = world().createObject("Events").addComponent<ColliderContorlbyAnimationEvent>();
    events.m_Collider = &blade;
    engine::Collider& hero = HeroBody(*main);
    struct Case {
        int attack;
        double dealt;
    };
    for (const Case& c : {Case{1, 10.0}, Case{7, 10.0}, Case{2, 20.0}, Case{3, 30.0}}) {
        SCOPED_TRACE(c.attack);
        events.Set_MobAttack(c.attack);
        // HP is read again for each case because the losses add up on the same hero.
        const double hp = main->Get_HP();
        volume.OnTriggerEnter(hero);
        EXPECT_NEAR(hp - main->Get_HP(), c.dealt * 0.9, 1e-4);
    }

    // The log is emptied so that the count covers just the two bad calls: index 3 in an array of
    // one collider, and an attack chosen for a collider whose object has no volume. Each must warn
    // and carry on.
    clearLog();
    events.arr_Collider = {&blade};
    events.Enabled_Collider_fromArray(3);
    ColliderContorlbyAnimationEvent& bare = world().createObject("Bare").addComponent<ColliderContorlbyAnimationEvent>();
    bare.m_Collider = &Toucher(0);
    bare.Set_MobAttack(2);
    EXPECT_EQ(logLines(engine::LogKind::Warning).size(), 2u) << "one line each, nothing else";
}

TEST_F(HitVolumeTest, AVolumeWithoutOwnerTakesFivePercentOfCurrentHp)
{
    engine::Collider& hero = HeroBody(*main);
    MobWeaponCollision& volume = Volume(nullptr, false);
    double hp = main->Get_HP();
    // A second hit is needed to tell current HP from maximum HP. From 1000 HP the first takes 45
    // and leaves 955, so the second takes only 42.975.
    for (int i = 0; i < 2; ++i) {
        volume.OnTriggerEnter(hero);
        EXPECT_NEAR(hp - main->Get_HP(), hp * 0.05 * 0.9, 1e-4);
        hp = main->Get_HP();
    }
}

TEST_F(HitVolumeTest, TheGrowingBoxGrowsOnEachEnableAndTakesFivePercentOfMaxHp)
{
    engine::SceneObject& object = world().createObject("Growing");
    // The object stays inactive while it is set up, so the first activation already finds the box,
    // the time and both sizes in place.
    object.setActive(false);
    engine::BoxCollider& box = object.addComponent<engine::BoxCollider>(Vector3(1.0f, 1.0f, 1.0f));
    ColliderSizeChangeCollision& growing = object.addComponent<ColliderSizeChangeCollision>();
    growing.m_BoxCollider = &box;
    growing.m_Time = 1.0f;
    growing.from = {1.0f, 1.0f, 1.0f};
    growing.to = {3.0f, 1.0f, 1.0f};
    for (int round = 0; round < 2; ++round) {
        object.setActive(true);
        // Half of the 1 s growth brings x halfway from 1 to 3, which is 2. The tolerance of 0.1
        // absorbs the step at which the sample falls.
        stepSeconds(0.5);
        EXPECT_NEAR(box.size().x, 2.0f, 0.1f);
        EXPECT_TRUE(box.enabled());
        // Now 1.1 s have passed, more than m_Time, so the growth is over and the box must have
        // switched itself off.
        stepSeconds(0.6);
        EXPECT_FALSE(box.enabled());
        EXPECT_FALSE(growing.sizeChange);
        // Deactivating lets the next round enable the object again. That round passes only if the
        // box is switched back on and starts from its small size.
        object.setActive(false);
    }
    engine::Collider& hero = HeroBody(*main);
    const double max = main->Get_MaxHP();
    for (int i = 0; i < 2; ++i) {
        const double hp = main->Get_HP();
        // The call is made by hand while the object is inactive and its box is off, so only the
        // damage rule is tested. Both hits cost the same, unlike those of a volume without an
        // owner.
        growing.OnTriggerEnter(hero);
        EXPECT_NEAR(hp - main->Get_HP(), max * 0.05 * 0.9, 1e-4) << "of the maximum each time";
    }
}

TEST_F(HitVolumeTest, ContactsEndTheVolumeByWhatTheyTouch)
{
    engine::Collider& hero = HeroBody(*main);
    engine::SceneObject& spark = world().createObject("Spark");
    struct Case {
        const char* name;
        engine::Collider* other;
        bool effect;
        double aliveAfter;  // seconds it is still there
        bool endsAfter6;
    };
    const Case cases[] = {{"hero, no effect", &hero, false, 0.0, true},
                          {"hero with effect", &hero, true, 6.0, false},
                          {"layer-9 wall", &Toucher(GameLayers::InCollider), false, 4.9, true},
                          {"default layer", &Toucher(0), false, 6.0, false},
                          {"monster body", &Toucher(GameLayers::MonsterCollider), false, 6.0, false},
                          {"passable tag", &Toucher(GameLayers::Collider, "NextPortal"), false, 6.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MobWeaponCollision& volume = Volume(nullptr, true);
        volume.go_CollisionEffect = c.effect ? &spark : nullptr;
        // The reference turns null once the component is destroyed, so the test can ask about the
        // volume without touching a dead object.
        const engine::Ref<MobWeaponCollision> ref(&volume);
        volume.OnTriggerEnter(*c.other);
        // With 0 there is no check that the volume survives the contact; it merely has to be gone
        // by the end.
        if (c.aliveAfter > 0.0) {
            stepSeconds(c.aliveAfter);
            EXPECT_NE(ref.get(), nullptr);
        }
        // The rest of the time is filled up so that every row is judged at 6.2 s, for example 4.9
        // + 1.3 for the wall.
        stepSeconds(6.2 - c.aliveAfter);
        EXPECT_EQ(ref.get() == nullptr, c.endsAfter6);
    }
}

// The target is fixed early and not followed. The hero is 10 units away when the flight begins, so
// a flight of one second needs a speed of 10, and moving the hero afterwards must change neither
// direction nor end point.
TEST_F(HitVolumeTest, AFlightTakesOneSecondToWhereTheHeroStoodAndPublishesItsMove)
{
    main->transform().setPosition({0.0f, 0.0f, 10.0f});
    engine::SceneObject& launcher = world().createObject("Launcher");
    MobWeaponCollision& volume = world().createObject("Volume", &launcher).addComponent<MobWeaponCollision>();
    volume.MobWeaponType = 2;
    volume.Destroy_AfterCollision = true;
    const engine::Ref<MobWeaponCollision> ref(&volume);
    // One step lets the volume take its aim before the hero moves aside to x = 5. Moving him
    // earlier would change the target.
    stepPhysics();
    main->transform().setPosition({5.0f, 0.0f, 10.0f});
    stepPhysics(10);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_NEAR(volume.m_vDirection.z, 1.0f, 1e-4f);
    EXPECT_NEAR(volume.fSpeed, 10.0f, 1e-3f) << "10 units a second";
    // After 11 steps the volume has covered only about 2 of its 10 units, so a hero at z = 4 is
    // still in front of it and the published move counts as approaching.
    main->transform().setPosition({0.0f, 0.0f, 4.0f});
    ASSERT_NE(ObjectPoolMgr::Instance(), nullptr);
    EXPECT_TRUE(ObjectPoolMgr::Instance()->NowMoveCheck()) << "coming at the hero";
    // This makes 49 steps, just short of the full second, so the volume is still there and close
    // to z = 10. The three further steps below carry it past the end.
    stepPhysics(38);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_NEAR(volume.transform().position().z, 10.0f, 0.5f);
    EXPECT_NEAR(volume.transform().position().x, 0.0f, 1e-4f) << "where the hero stood";
    stepPhysics(3);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(HitVolumeTest, AMapChangeEndsTheVolumeAtItsNextStep)
{
    MobWeaponCollision& volume = Volume(nullptr, true);
    const engine::Ref<MobWeaponCollision> ref(&volume);
    // These steps run on the old map, so the change below happens during the volume's life. No
    // contact is made, which leaves the map change as the cause of its end.
    stepPhysics(2);
    Drv().curMap += 1;
    stepPhysics(2);
    EXPECT_EQ(ref.get(), nullptr);
}

// 30 % of 1001 is 300.3, and the fraction is dropped on every contact. Two contacts therefore give
// 600 and not 600.6, which the exact comparison would notice.
TEST_F(HitVolumeTest, TheDragonHeadHealsByThirtyPercentOfTheTouchersMaxHpTruncated)
{
    Victim& dragon = Foe({30.0f, 0.0f, 0.0f}, true);
    // The gap of 5000 up to the maximum leaves room for both heals, so no upper limit can hide the
    // amount.
    dragon.m_MonsterData->MaxHP = 10000.0;
    dragon.m_MonsterData->HP = 5000.0;
    Victim& toucher = Foe({29.0f, 0.0f, 0.0f});
    toucher.m_MonsterData->MaxHP = 1001.0;
    toucher.gameObject().setLayer(GameLayers::MonsterCollider);
    engine::Collider& body = toucher.gameObject().addComponent<engine::SphereCollider>(0.5f);
    DragonHeadCollision& head = world().createObject("Head").addComponent<DragonHeadCollision>();
    head.m_Dragon = &dragon;
    head.OnTriggerEnter(body);
    head.OnTriggerEnter(body);
    EXPECT_DOUBLE_EQ(dragon.m_MonsterData->HP, 5000.0 + 2 * 300.0);
}

TEST_F(HitVolumeTest, ASlowingZoneFreesEveryHeroStillInsideAtItsEnd)
{
    engine::Collider& first = HeroBody(*main);
    engine::Collider& second = HeroBody(*companion);
    SlowOBJCollision& zone = world().createObject("SlowOBJ").addComponent<SlowOBJCollision>();
    const engine::Ref<SlowOBJCollision> ref(&zone);
    // The zone gets one frame of life before the first contact.
    stepFrames(1);
    zone.OnTriggerEnter(first);
    zone.OnTriggerEnter(second);
    EXPECT_TRUE(main->SlowMove);
    EXPECT_TRUE(companion->SlowMove);
    // No exit is ever reported for either hero, so only the end of the zone can free them. It must
    // fall between 8.8 and 9.2 s.
    stepSeconds(8.8);
    EXPECT_TRUE(main->SlowMove);
    stepSeconds(0.4);
    EXPECT_FALSE(main->SlowMove);
    EXPECT_FALSE(companion->SlowMove);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(HitVolumeTest, TheShippedSlowingFieldSlowsAHeroWhileInsideUntilItEnds)
{
    // The folder has to be set before the template is registered, because the model path is
    // relative to it.
    world().resources().setAssetsFolder(std::filesystem::path(GAME_SOURCE_DIR) / "assets");
    ASSERT_TRUE(engine::SceneFile::RegisterTemplate(world(), "Effect/SlowOBJ", "models/Effect/SlowOBJ.json"));
    HeroBody(*main);
    HeroBody(*companion);
    main->transform().setPosition({0.0f, 0.0f, 0.0f});
    companion->transform().setPosition({6.0f, 0.0f, 0.0f});
    const std::size_t errorsBefore = errorLines().size();  // the fixture's tables log their own
    engine::SceneObject* field = world().instantiate("Effect/SlowOBJ");
    ASSERT_NE(field, nullptr);
    const engine::Ref<engine::SceneObject> ref(field);
    field->transform().setPosition({0.5f, 0.2f, 0.5f});  // where the spell puts it: at height 0.2
    stepFrames(2);
    EXPECT_TRUE(main->SlowMove) << "standing in it";
    EXPECT_FALSE(companion->SlowMove) << "standing beside it";

    // The hero is now 3.5 from the field's centre along x, which is already outside. He is brought
    // back in below so that the field ends with a hero inside.
    main->transform().setPosition({4.0f, 0.0f, 0.0f});
    stepFrames(2);
    EXPECT_FALSE(main->SlowMove) << "walked out";
    main->transform().setPosition({1.0f, 0.0f, 1.0f});
    stepFrames(2);
    EXPECT_TRUE(main->SlowMove) << "walked back in";

    stepSeconds(9.2);
    EXPECT_EQ(ref.get(), nullptr) << "the field lasts 9 s";
    EXPECT_FALSE(main->SlowMove) << "its end frees the hero still inside";
    EXPECT_EQ(errorLines().size(), errorsBefore);
}

TEST_F(HitVolumeTest, AContactPlaysTheContactClipThenTheRestClip)
{
    engine::SceneObject& object = world().createObject("Bell");
    engine::ClipPlayer& clips = object.addComponent<engine::ClipPlayer>();
    clips.addClip(engine::AnimationClip::Make("Rest", 1.0f, engine::WrapMode::Loop));
    clips.addClip(engine::AnimationClip::Make("Ring", 0.5f, engine::WrapMode::Once));
    clips.setDefaultClip("Rest");
    CollisionAndAnimation& bell = object.addComponent<CollisionAndAnimation>();
    bell.m_anim = &clips;
    // The order matters: the first name is the rest clip, the second the one played on contact.
    bell.arr_animName = {"Rest", "Ring"};
    bell.OnTriggerEnter(Toucher(GameLayers::InCollider));
    EXPECT_NE(clips.currentClip(), "Ring") << "layer 9 plays nothing";
    bell.OnTriggerEnter(Toucher(0));
    EXPECT_EQ(clips.currentClip(), "Ring");
    // The contact clip lasts 0.5 s, so at 0.6 s the bell must be back in its looping clip.
    stepSeconds(0.6);
    EXPECT_EQ(clips.currentClip(), "Rest") << "back after the contact clip's length";
}

TEST_F(HitVolumeTest, TheSawHurtsEachHeroOnItsInnerBoxOnceASecond)
{
    engine::SceneObject& object = world().createObject("Saw");
    // The box reaches 2.5 from its centre, while its inner 40 % reaches only 1.0. A hero at 2.2
    // stands on the box and still must not be hurt.
    engine::BoxCollider& blade = object.addComponent<engine::BoxCollider>(Vector3(5.0f, 1.0f, 5.0f));
    SawTrapActor& saw = object.addComponent<SawTrapActor>();
    saw.m_pBox = &blade;
    saw.m_iDamage = 10;
    HeroBody(*main);
    HeroBody(*companion);
    main->transform().setPosition({0.0f, 0.0f, 0.0f});
    companion->transform().setPosition({2.2f, 0.0f, 0.0f});  // on the blade box, outside its inner 40 %
    const double mainHp = main->Get_HP();
    const double companionHp = companion->Get_HP();
    stepPhysics(125);
    EXPECT_NEAR(mainHp - main->Get_HP(), 3 * 10.0 * 0.9, 1e-4) << "at 0, 1 and 2 s";
    EXPECT_DOUBLE_EQ(companion->Get_HP(), companionHp);
    // The pause of one second is kept for each hero separately. The first hero's pause is still
    // running at 2.5 s, yet the second is hurt within two steps of entering.
    companion->transform().setPosition({0.5f, 0.0f, 0.5f});
    stepPhysics(2);
    EXPECT_NEAR(companionHp - companion->Get_HP(), 10.0 * 0.9, 1e-4) << "the other hero is hurt himself";
}

/// Marks the puddles.
class PuddleMark : public engine::Component {
public:
    // Spawned copies need the mark as well, or the search by type would find only the template
    // puddle.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PuddleMark>(*this); }
};

TEST_F(HitVolumeTest, PuddlesComeEveryIntervalAndLiveFiveIntervals)
{
    struct Case {
        float interval;
        double at;
        int lying;
    };
    // Five lie at once; with the interval 1, a lifetime that did not follow it would leave seven at 6.5 s.
    for (const Case& c : {Case{2.5f, 13.6, 5}, Case{1.0f, 6.5, 5}}) {
        SCOPED_TRACE(c.interval);
        // Puddles of the previous case would be counted too, so every case starts in a new world
        // and builds its objects afterwards.
        restartWorld();
        // The spawner is never handed this object, yet the puddles must end up as its children.
        engine::SceneObject& point = world().createObject("MoveObjectPoint");
        engine::SceneObject& puddle = world().createObject("Puddle");
        puddle.addComponent<PuddleMark>();
        puddle.transform().setPosition({100.0f, 0.0f, 100.0f});
        engine::SceneObject& spot = world().createObject("Spot");
        spot.transform().setPosition({3.0f, 5.0f, 4.0f});
        engine::SceneObject& object = world().createObject("Spawner");
        object.setActive(false);
        ShootPoison& spawner = object.addComponent<ShootPoison>();
        spawner.m_Time = c.interval;
        spawner.go_PoisonEffect = &puddle;
        spawner.tf_Position = &spot;
        spawner.v3_Scale = {2.0f, 2.0f, 2.0f};
        object.setActive(true);
        stepSeconds(c.at);
        const std::vector<PuddleMark*> puddles = world().findObjectsOfType<PuddleMark>();
        // One is subtracted for the template puddle, which carries the mark as well.
        EXPECT_EQ(static_cast<int>(puddles.size()) - 1, c.lying);
        for (const PuddleMark* mark : puddles) {
            if (&mark->gameObject() != &puddle) {
                EXPECT_EQ(mark->transform().parent(), &point.transform());
                // x and z come from the spot, but its height of 5 is replaced by 0.1.
                EXPECT_EQ(mark->transform().localPosition(), Vector3(3.0f, 0.1f, 4.0f));
                EXPECT_EQ(mark->transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
            }
        }
    }
}

}  // namespace
