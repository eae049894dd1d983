// The object pools: reuse, the stage record and its clean-up, impact effects, items and the
// incoming-projectile test.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/testing/WorldTest.h"
#include "framework/GO_Control.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MainToIngameBase.h"
#include "framework/ObjectPoolMgr.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// Marks the copies made from the soul explosion's own resource.
class SoulMarker : public engine::Component {
public:
    // Copies through the copy constructor, so the marker is carried along when an object holding
    // it is instantiated from a template.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SoulMarker>(*this); }
};

class ObjectPoolMgrTest : public engine::testing::WorldTest {
protected:
    ObjectPoolMgrTest()
    {
        // Templates are registered under the paths that the pool will request. Bomb01Red is left
        // out on purpose of the missing-resource test, and adding it here would break that test.
        // The dagger template sets its weapon kind, which the hero-list test needs to tell daggers
        // from arrows.
        engine::Resources& r = world().resources();
        r.addTemplate("Weapon/Arrow", [](SceneObject& root) { root.addComponent<WeaponActor>(); });
        r.addTemplate("Weapon/Dagger", [](SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = eWeapon::Dagger; });
        r.addTemplate("Effect/Money", [](SceneObject&) {});
        r.addTemplate("Effect/Money2", [](SceneObject&) {});
        r.addTemplate("Effect/Spark", [](SceneObject&) {});
        r.addTemplate("Effect/SoulExplosionPurple", [](SceneObject& root) { root.addComponent<SoulMarker>(); });
        r.addTemplate("UI/InGamePrefab/IngameDropItem", [](SceneObject&) {});
        r.addTemplate("UI/InGamePrefab/ItemEffect", [](SceneObject&) {});
    }

    ObjectPoolMgr& pool() { return *MonoSingleton<ObjectPoolMgr>::Instance(); }
    // Returns a count, not a yes or no, because a reused object is entered in the stage record
    // again. Entries whose object was destroyed read null and do not match a live pointer.
    int recorded(const SceneObject* object)
    {
        int n = 0;
        for (const auto& entry : pool().m_dicNowStage) {
            n += entry.get() == object ? 1 : 0;
        }
        return n;
    }
};

// The record after these four hand-outs is first, second, first again, dagger: four entries, two
// of them for the first arrow. The pool lists hold objects instead of hand-outs, so arrows count 2
// and daggers 1.
TEST_F(ObjectPoolMgrTest, TheFirstInactiveObjectIsReusedAndASecondIsMadeWhileTheFirstIsActive)
{
    SceneObject* first = pool().CrateLineObject(eWeapon::Arrow, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr);  // at the scene root
    SceneObject* second = pool().CrateLineObject(eWeapon::Arrow, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->setActive(false);
    EXPECT_EQ(pool().CrateLineObject(eWeapon::Arrow, false), first);
    EXPECT_TRUE(first->activeSelf());
    // Another kind has a list of its own.
    SceneObject* dagger = pool().CrateLineObject(eWeapon::Dagger, false);
    EXPECT_NE(dagger, first);
    EXPECT_EQ(pool().m_dicLineThrowObject[eWeapon::Arrow].size(), 2u);
    EXPECT_EQ(pool().m_dicLineThrowObject[eWeapon::Dagger].size(), 1u);
    // Every hand-out is recorded, a reused object once more each time.
    EXPECT_EQ(pool().m_dicNowStage.size(), 4u);
    EXPECT_EQ(recorded(first), 2);

    // Pickups and effects by path work alike.
    SceneObject* gold = pool().CrateMoney();
    SceneObject* volt = pool().CrateVolt();
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(volt, nullptr);
    // Money and volt keep separate lists, so switching the gold off makes it available to the next
    // money request without affecting volt.
    EXPECT_NE(gold, volt);
    gold->setActive(false);
    EXPECT_EQ(pool().CrateMoney(), gold);
    EXPECT_EQ(pool().m_dicMoney.size(), 1u);
    EXPECT_EQ(pool().m_dicVolt.size(), 1u);
}

// With the flag set, the object goes into the hero list and not into the per-weapon lists, but
// still enters the shared stage record. This is why AllOffWeaponObject can switch it off and free
// it for reuse.
TEST_F(ObjectPoolMgrTest, HeroHandOutsWithTheHeroFormAreRecordedForTheCleanUpToo)
{
    SceneObject* shot = pool().CrateLineObject(eWeapon::Arrow, true);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(pool().m_dicPCLineThrowObject.size(), 1u);
    EXPECT_TRUE(pool().m_dicLineThrowObject.empty());
    EXPECT_EQ(recorded(shot), 1);
    pool().AllOffWeaponObject();
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(pool().CrateLineObject(eWeapon::Arrow, true), shot);
    // The hero list matches kinds.
    EXPECT_NE(pool().CrateLineObject(eWeapon::Dagger, true), shot);
}

// A failed load must leave no null entry in a pool list or in the record. The effect list is read
// through operator[], which yields an empty list whether or not the failed request had already
// made the key.
TEST_F(ObjectPoolMgrTest, AMissingResourceGivesNullAndRecordsNothing)
{
    EXPECT_EQ(pool().CrateLineObject(eWeapon::Bomb01Red, false), nullptr);
    EXPECT_EQ(pool().CrateLineObject(eWeapon::Bomb01Red, true), nullptr);
    EXPECT_EQ(pool().CreateEffect("Effect/Nowhere"), nullptr);
    EXPECT_TRUE(pool().m_dicNowStage.empty());
    EXPECT_TRUE(pool().m_dicLineThrowObject.empty());
    EXPECT_TRUE(pool().m_dicPCLineThrowObject.empty());
    EXPECT_TRUE(pool().m_dicEffect["Effect/Nowhere"].empty());
    EXPECT_EQ(errorLines().size(), 3u);  // the engine's one line per missing template
}

// The record holds the effect twice, the arrow once and a handle to a destroyed arrow when the
// clean-up starts. Repeated and dead entries must both be tolerated.
TEST_F(ObjectPoolMgrTest, TheCleanUpSwitchesEverythingOffOnceAndEmptiesTheRecord)
{
    SceneObject* effect = pool().CreateEffect("Effect/Spark");
    ASSERT_NE(effect, nullptr);
    effect->setActive(false);
    EXPECT_EQ(pool().CreateEffect("Effect/Spark"), effect);
    SceneObject* arrow = pool().CrateLineObject(eWeapon::Arrow, false);
    SceneObject* gone = pool().CrateLineObject(eWeapon::Arrow, false);
    // Destroyed at once, without a frame step, so the clean-up below meets a handle that already
    // reads null.
    world().destroyImmediate(*gone);
    EXPECT_EQ(recorded(effect), 2);

    pool().AllOffWeaponObject();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(pool().m_dicNowStage.empty());
    // The next requests reuse them; the destroyed entry stays in its list and is skipped.
    EXPECT_EQ(pool().CreateEffect("Effect/Spark"), effect);
    EXPECT_EQ(pool().CrateLineObject(eWeapon::Arrow, false), arrow);
    SceneObject* fresh = pool().CrateLineObject(eWeapon::Arrow, false);
    EXPECT_NE(fresh, nullptr);
    // The three entries are the reused arrow, the dead handle and the fresh arrow. A search that
    // stopped at the dead handle, or dereferenced it, would not get this far.
    EXPECT_EQ(pool().m_dicLineThrowObject[eWeapon::Arrow].size(), 3u);
}

// Time is added in steps around the three-second limit: 1.0 + 1.5 = 2.5 seconds leaves the effect
// on, and another 1.0 makes 3.5 and finds it off. The mode change in between must not cancel the
// timer, or the effect would stay visible.
TEST_F(ObjectPoolMgrTest, AnImpactEffectSwitchesOffAfterThreeSecondsEvenAcrossAModeChange)
{
    SceneObject& templ = world().createObject("HitSpark");
    templ.addComponent<SoulMarker>();  // any copyable component
    SceneObject& driver = world().createObject("MainToIngame");
    MainToIngameBase& mode = driver.addComponent<MainToIngameBase>();

    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    pool().CrateImpactEffect("HitSpark", &templ, {1, 2, 3}, turn);
    ASSERT_EQ(pool().m_dicImpactEffect["HitSpark"].size(), 1u);
    SceneObject* shown = pool().m_dicImpactEffect["HitSpark"][0].get();
    ASSERT_NE(shown, nullptr);
    // The template itself must not be shown or moved; the pool places a copy of it.
    EXPECT_NE(shown, &templ);
    EXPECT_EQ(shown->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(shown->transform().rotation(), turn);
    EXPECT_TRUE(pool().m_dicNowStage.empty());  // impact effects are not recorded

    stepSeconds(1.0);
    mode.m_eGameMode = eGameMode::PvP;  // the play mode changes while it is shown
    stepSeconds(1.5);
    EXPECT_TRUE(shown->activeSelf());
    stepSeconds(1.0);
    EXPECT_FALSE(shown->activeSelf());

    // Reused: activated, placed and switched off again.
    shown->setActive(false);
    pool().CrateImpactEffect("HitSpark", &templ, {4, 5, 6}, Quaternion::identity());
    EXPECT_EQ(pool().m_dicImpactEffect["HitSpark"].size(), 1u);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->transform().position(), Vector3(4, 5, 6));
    // Slightly more than three seconds leaves room for the frame in which the switch-off falls.
    // The second showing needs a timer of its own, since the first has already run out.
    stepSeconds(3.2);
    EXPECT_FALSE(shown->activeSelf());

    // Without a template nothing is shown.
    pool().CrateImpactEffect("Other", nullptr, {}, Quaternion::identity());
    // operator[] may add the key while it looks it up, so the check is on an empty list and not on
    // an absent key.
    EXPECT_TRUE(pool().m_dicImpactEffect["Other"].empty());
}

// The template passed in has no SoulMarker, while the registered resource has one. Finding the
// marker on the shown object proves that the argument was passed over for this name.
TEST_F(ObjectPoolMgrTest, TheSoulExplosionComesFromItsOwnResource)
{
    SceneObject& templ = world().createObject("NotThisOne");
    pool().CrateImpactEffect("SoulExplosionPurple", &templ, {7, 0, 1}, Quaternion::Euler(0, 45, 0));
    ASSERT_EQ(pool().m_dicImpactEffect["SoulExplosionPurple"].size(), 1u);
    SceneObject* shown = pool().m_dicImpactEffect["SoulExplosionPurple"][0].get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getComponent<SoulMarker>(), nullptr);
    EXPECT_EQ(shown->transform().position(), Vector3(7, 0, 1));
    EXPECT_EQ(shown->transform().rotation(), Quaternion::Euler(0, 45, 0));
}

TEST_F(ObjectPoolMgrTest, ItemsAreMadeUnderTheHudAndItemEffectsAreRecorded)
{
    // The HUD must exist before CreateItem, because the item is parented to it. Local position
    // zero and scale one show that parenting leaves no offset or stretch behind.
    SceneObject& hudObject = world().createObject("InGameUIMgr");
    hudObject.addComponent<InGameUIMgrBase>();
    SceneObject* item = pool().CreateItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().parent(), &hudObject.transform());
    EXPECT_EQ(item->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(item->transform().localScale(), Vector3::one());
    EXPECT_NE(pool().CreateItem(), item);  // not pooled
    EXPECT_TRUE(pool().m_dicNowStage.empty());

    SceneObject* effect = pool().CreateItemEffect({3, 4, 0});
    ASSERT_NE(effect, nullptr);
    // Item effects differ from items in two ways: they sit at the scene root, and they enter the
    // stage record so that the clean-up finds them.
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_EQ(effect->transform().localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(recorded(effect), 1);
}

// Prepares what NowMoveCheck consults: a MonsterInfo with a hero, and an action owned by a monster
// that marks shots as hostile. The hero is not moved, so shot positions given from the origin are
// also offsets from the hero.
class NowMoveCheckTest : public ObjectPoolMgrTest {
protected:
    NowMoveCheckTest()
    {
        SceneObject& waves = world().createObject("MonsterInfo");
        MonsterInfo& info = waves.addComponent<MonsterInfo>();
        SceneObject& heroObject = world().createObject("Hero");
        info.pPCActor = &heroObject.addComponent<PCActor>();
        SceneObject& mob = world().createObject("Mob");
        // The firing actor and the hero are separate objects, so a shot's owner can't be mistaken
        // for its target.
        monster = &mob.addComponent<PCActor>();  // any actor stands for the firing monster
        machine = std::make_shared<KrAction>();
        machine->m_MobActor = monster;
    }

    // A monster projectile `distance` north of the hero, flying `offDegrees` off the line to the hero.
    WeaponActor& shotAt(float distance, float offDegrees, float speed)
    {
        SceneObject& o = world().createObject("Shot");
        o.transform().setPosition({0, 3, distance});  // heights do not count
        WeaponActor& w = o.addComponent<WeaponActor>();
        w.m_pCrateOwerAction = machine;
        w.m_fSpeed = speed;
        // The base direction points from north to south, towards the hero, with an upward slope of
        // about 27 degrees. That slope exceeds the allowances tested here, so a straight shot is
        // found just when the angle is measured on the ground plane.
        w.m_vDirection = Quaternion::AngleAxis(offDegrees, Vector3::up()) * Vector3(0, 0.5f, -1).normalized();
        // Entered in the record by hand, because NowMoveCheck walks the stage record and this shot
        // did not come from a pool request.
        pool().m_dicNowStage.emplace_back(&o);
        return w;
    }

    Actor* monster = nullptr;
    std::shared_ptr<KrAction> machine;
};

// At distance 2 the allowance of 8 degrees is bracketed by 7.9 and 8.1, and the negative angle
// shows that the side does not matter. At distance 6 a 6-degree error is already refused. The last
// case flies straight at the hero, so its distance of 7.5 against a reach of 7.17 is the sole
// reason for refusal.
TEST_F(NowMoveCheckTest, ProjectilesAreFoundWithinReachAndInsideANarrowingCone)
{
    struct Case {
        float distance;
        float offDegrees;
        bool found;
    } cases[] = {
        {2.0f, 7.0f, true},    // allowance 10 - 2 = 8
        {2.0f, -7.9f, true},
        {2.0f, 8.1f, false},
        {6.0f, 6.0f, false},   // allowance 5
        {6.0f, 4.0f, true},
        {7.5f, 0.0f, false},   // beyond reach: 0.5 + 10 / 1.5 = 7.17
    };
    for (const Case& c : cases) {
        // Emptied per case so that the result depends on one shot and no dead handles pile up from
        // earlier rounds.
        pool().m_dicNowStage.clear();
        WeaponActor& w = shotAt(c.distance, c.offDegrees, 10.0f);
        EXPECT_EQ(pool().NowMoveCheck(), c.found) << c.distance << " " << c.offDegrees;
        // Compares two truth values: a found shot must be the stored target, and a refused one
        // must not be.
        EXPECT_EQ(pool().m_pTargetWeapon.get() == &w.gameObject(), c.found);
        world().destroyImmediate(w.gameObject());
    }
}

// All three shots are one unit away and aimed straight, so geometry would accept them. They are
// refused for other reasons: no owning action, an action in the ActiveOff state, and an inactive
// object.
TEST_F(NowMoveCheckTest, OnlyLiveMonsterShotsCountAsProjectiles)
{
    WeaponActor& heroShot = shotAt(1.0f, 0.0f, 10.0f);
    heroShot.m_pCrateOwerAction.reset();
    WeaponActor& spent = shotAt(1.0f, 0.0f, 10.0f);
    spent.m_cAction = std::make_shared<KrAction>();
    spent.m_cAction->m_eStateID = eAction::ActiveOff;
    WeaponActor& hidden = shotAt(1.0f, 0.0f, 10.0f);
    hidden.gameObject().setActive(false);
    EXPECT_FALSE(pool().NowMoveCheck());
    EXPECT_FALSE(pool().m_pTargetWeapon);

    // A spent shot that carries a hit volume is found through the volume.
    MobWeaponCollision& volume = spent.gameObject().addComponent<MobWeaponCollision>();
    // The volume has a direction of its own and must be pointed south at the hero. Its default
    // speed of 1 gives a reach of 1 / 1.5 + 1 = 1.67, enough for the shot's distance of 1.
    volume.m_vDirection = {0, 0, -1};
    EXPECT_TRUE(pool().NowMoveCheck());
    EXPECT_EQ(pool().m_pTargetWeapon.get(), &spent.gameObject());
}

// The first entry is 30 degrees off, where the allowance at distance 2 is 8, and it precedes the
// good shot in the record. Returning false at the first failure would miss the second entry.
TEST_F(NowMoveCheckTest, AShotThatFailsOnAngleDoesNotStopTheWalk)
{
    shotAt(2.0f, 30.0f, 10.0f);
    WeaponActor& aimed = shotAt(3.0f, 0.0f, 10.0f);
    EXPECT_TRUE(pool().NowMoveCheck());
    EXPECT_EQ(pool().m_pTargetWeapon.get(), &aimed.gameObject());
}

// The default speed of 1 would reach just 1.67, so a hit at 2.9 proves that the changed value is
// read. Moving the same volume to 3.1 puts it beyond the reach of 3.
TEST_F(NowMoveCheckTest, HitVolumesUseTheirPublishedSpeed)
{
    SceneObject& o = world().createObject("Volume");
    MobWeaponCollision& v = o.addComponent<MobWeaponCollision>();
    EXPECT_FLOAT_EQ(v.fSpeed, 1.0f);
    v.fSpeed = 3.0f;  // reach 3 / 1.5 + 1 = 3
    v.m_vDirection = {0, 0, -1};
    pool().m_dicNowStage.emplace_back(&o);
    o.transform().setPosition({0, 0, 2.9f});
    EXPECT_TRUE(pool().NowMoveCheck());
    o.transform().setPosition({0, 0, 3.1f});
    EXPECT_FALSE(pool().NowMoveCheck());
}

// GO_Control objects have no direction to test, so distance alone decides. At 1.4 sideways and 5
// up the spatial distance is about 5.2, which shows that height is ignored here too.
TEST_F(NowMoveCheckTest, MarkedObjectsCountWithinOneAndAHalfInAnyDirection)
{
    SceneObject& o = world().createObject("Marked");
    o.addComponent<GO_Control>();
    pool().m_dicNowStage.emplace_back(&o);
    o.transform().setPosition({1.4f, 5, 0});
    EXPECT_TRUE(pool().NowMoveCheck());
    EXPECT_EQ(pool().m_pTargetWeapon.get(), &o);
    o.transform().setPosition({0, 0, -1.6f});
    EXPECT_FALSE(pool().NowMoveCheck());
    // The target from the successful check must be cleared by the failed one, or callers would go
    // on reacting to an object out of range.
    EXPECT_FALSE(pool().m_pTargetWeapon);
}

// The shot would be found if a hero were there. The hero reference is dropped first and the
// manager destroyed second, so both missing links are met separately.
TEST_F(NowMoveCheckTest, WithoutAWaveManagerOrHeroNothingIsFound)
{
    shotAt(1.0f, 0.0f, 10.0f);
    MonsterInfo::Instance()->pPCActor.reset();
    EXPECT_FALSE(pool().NowMoveCheck());
    world().destroyImmediate(MonsterInfo::Instance()->gameObject());
    EXPECT_EQ(MonsterInfo::Instance(), nullptr);
    EXPECT_FALSE(pool().NowMoveCheck());
    EXPECT_FALSE(pool().m_pTargetWeapon);
}

}  // namespace
