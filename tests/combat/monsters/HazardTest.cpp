// Map traps, hazard volumes, particle hits, the laser beam and the effect sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "combat/monsters/AxeTrapActor.h"
#include "combat/monsters/BladeTrapActor.h"
#include "combat/monsters/EGA_EffectSound.h"
#include "combat/monsters/EGA_Laser.h"
#include "combat/monsters/ParticleCollision2.h"
#include "combat/monsters/TrapActor.h"
#include "combat/monsters/TrapCollision.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "framework/RandomSource.h"

namespace {

using engine::Vector3;

/// A hero body that records the hits it is dealt instead of taking them.
class RecordingHero : public PCActor {
public:
    struct Hit {
        double damage;
        const Actor* attacker;
        eMonsterType type;
    };
    std::vector<Hit> hits;

    // Replaces the whole damage path, so health does not change and no reduction applies. Tests
    // compare the raw amount, attacker and type as the hazard passed them.
    void SetDamege(double iDamege, bool, double, Actor* pAttacker, const std::string&, bool, bool,
                   eMonsterType eDamageType) override
    {
        hits.push_back({iDamege, pAttacker, eDamageType});
    }
};

// Heroes here are recording bodies with real colliders, so most hazards reach them through physics
// steps. The particle tests instead call the collision handler directly.
class HazardTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables();
        LoadMonsterTables();
        waves = &Map(3, true);
        main = &Body(1, true, Vector3(0.0f, 0.0f, 0.0f));
        // Twenty units away, so hazards near the main hero do not touch the companion until a test
        // moves one of them.
        companion = &Body(2, false, Vector3(20.0f, 0.0f, 0.0f));
        Drv().mainHero[0] = main;
        Drv().party = {main, companion};
        waves->pPCActor = main;
        RandomSource::Seed(5);
    }

    /// A recording hero of id `index` with a body collider on the hero layer, at `at`.
    RecordingHero& Body(int index, bool isMain, Vector3 at)
    {
        engine::SceneObject& object = world().createObject("Hero" + std::to_string(index));
        // Kept inactive until layer, fields, collider and position are set, so activation sees the
        // finished hero.
        object.setActive(false);
        object.setLayer(GameLayers::PcCollider);
        RecordingHero& hero = object.addComponent<RecordingHero>();
        hero.m_iPcIndex = index;
        hero.m_bHero = isMain;
        object.addComponent<engine::SphereCollider>(0.4f);
        object.transform().setPosition(at);
        object.setActive(true);
        return hero;
    }

    /// A monster with a plain machine in `state`, Attack1 250 and damage type Ranged.
    MonsterActor& Owner(eAction state)
    {
        MonsterActor& monster = Monster(1);
        waves->AddMonster(monster);
        monster.Init(false, 0);
        Behave(monster, state);
        // Written after Init has levelled the monster, so these are the numbers in force during
        // the test. The large health pool lets it survive the hits dealt here.
        monster.m_MonsterData->Attack1 = 250.0;
        monster.m_MonsterData->Type = eMonsterType::Ranged;
        monster.m_MonsterData->HP = 1e6;
        monster.m_MonsterData->MaxHP = 1e6;
        return monster;
    }

    /// A trigger box volume of size 2 at `at` with component T.
    template <class T>
    T& Volume(Vector3 at)
    {
        engine::SceneObject& object = world().createObject("Volume");
        object.transform().setPosition(at);
        // Being a trigger, the box reports heroes entering without pushing them out. Size 2 means
        // it reaches 1 unit from its centre on each axis.
        object.addComponent<engine::BoxCollider>(Vector3(2.0f, 2.0f, 2.0f)).setTrigger(true);
        return object.addComponent<T>();
    }

    MonsterInfo* waves = nullptr;
    RecordingHero* main = nullptr;
    RecordingHero* companion = nullptr;
};

TEST_F(HazardTest, AFloorTrapHurtsTheMainHeroWithinReachOncePerSecond)
{
    engine::SceneObject& near = world().createObject("Trap");
    // 0.6 is just inside the trap's reach and 0.61 on the other side just outside. The different
    // damage values show which trap a recorded hit came from.
    near.transform().setPosition(Vector3(0.6f, 0.0f, 0.0f));
    near.addComponent<TrapActor>().m_iDamage = 40;
    engine::SceneObject& far = world().createObject("FarTrap");
    far.transform().setPosition(Vector3(-0.61f, 0.0f, 0.0f));
    far.addComponent<TrapActor>().m_iDamage = 7;

    // One hit lands at the start and another after the one-second pause; a third would need more
    // than 2 s.
    stepPhysics(75);  // 1.5 s
    ASSERT_EQ(main->hits.size(), 2u) << "the hero's trap pause lets one hit through each second";
    EXPECT_EQ(main->hits[0].damage, 40.0);
    EXPECT_EQ(main->hits[0].type, eMonsterType::Trap);
}

TEST_F(HazardTest, ACompanionOnTheAxeBladeMakesTheMainHeroTakeTheHit)
{
    engine::SceneObject& trap = world().createObject("Axe");
    trap.transform().setPosition(Vector3(20.0f, 0.0f, 0.0f));
    engine::SceneObject& blade = world().createObject("Blade", &trap);
    AxeTrapActor& axe = trap.addComponent<AxeTrapActor>();
    axe.m_iDamage = 30;
    axe.m_goRotate = &blade;
    // The blade box hangs 1 to the side of the pivot; a quarter turn swings it onto the companion.
    engine::BoxCollider& box = blade.addComponent<engine::BoxCollider>(Vector3(0.5f, 0.5f, 0.5f));
    // Unturned, the box is centred at (20, 0, 1) and spans z 0.75 to 1.25, while the companion's
    // sphere of radius 0.4 ends at z 0.4, so nothing touches. A 90 degree turn about y takes the
    // offset from +z to +x and puts the box at (21, 0, 0).
    box.setCenter(Vector3(0.0f, 0.0f, 1.0f));
    axe.m_pBox = &box;
    stepPhysics(1);
    EXPECT_TRUE(main->hits.empty());

    blade.transform().setRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    companion->transform().setPosition(Vector3(21.0f, 0.0f, 0.0f));
    // Two steps with the companion on the blade still give one hit, recorded on the main hero and
    // not on the one standing there.
    stepPhysics(2);
    ASSERT_EQ(main->hits.size(), 1u);
    EXPECT_EQ(main->hits[0].damage, 30.0);
    EXPECT_TRUE(companion->hits.empty());
}

TEST_F(HazardTest, ABladeTrapWithoutBurstsHurtsWheneverAHeroOverlapsItsBox)
{
    engine::SceneObject& trap = world().createObject("Blade");
    trap.transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    BladeTrapActor& blade = trap.addComponent<BladeTrapActor>();
    blade.m_iDamage = 12;
    blade.m_pBox = &trap.addComponent<engine::BoxCollider>(Vector3(1.0f, 1.0f, 1.0f));
    stepPhysics(5);
    EXPECT_TRUE(main->hits.empty());
    // The box spans z 4.5 to 5.5, so a body centred on its face overlaps it; at the origin the
    // hero was well clear. The hit comes within a single step.
    main->transform().setPosition(Vector3(0.0f, 0.0f, 5.5f));
    stepPhysics(1);
    ASSERT_EQ(main->hits.size(), 1u);
    EXPECT_EQ(main->hits[0].damage, 12.0);
}

TEST_F(HazardTest, TheTrapVolumeTakesAShareAtOnceThenEachSecondOnOneTimerForAllHeroes)
{
    // 5 percent of 1234 is 61.7. The fraction is what separates the entry hit, cut to 61, from the
    // timed hits, which keep it.
    main->Set_MaxHP(1234.0);
    companion->Set_MaxHP(1234.0);
    TrapCollision& volume = Volume<TrapCollision>(Vector3(0.0f, 0.0f, 10.0f));
    main->transform().setPosition(Vector3(0.0f, 0.0f, 10.0f));
    stepPhysics(1);
    ASSERT_EQ(main->hits.size(), 1u);
    EXPECT_EQ(main->hits[0].damage, 61.0) << "cut to a whole number on entry";
    EXPECT_EQ(main->hits[0].attacker, nullptr);

    // 52 steps are 1.04 s, just past the one-second interval.
    stepPhysics(52);
    ASSERT_EQ(main->hits.size(), 2u);
    // The share is a float widened to double. Writing plain 0.05 would give a slightly different
    // product and fail this near-exact comparison.
    EXPECT_DOUBLE_EQ(main->hits[1].damage, 1234.0 * static_cast<double>(0.05f)) << "61.7, uncut";

    // Two heroes inside: one leaving stops the shared timer for the other too.
    companion->transform().setPosition(Vector3(0.5f, 0.0f, 10.0f));
    stepPhysics(1);
    ASSERT_EQ(companion->hits.size(), 1u);
    // Deactivating the companion counts as leaving the volume, although the main hero is still
    // inside.
    companion->gameObject().setActive(false);
    stepPhysics(1);
    EXPECT_FALSE(volume.Stay);
    // Two more seconds, enough for further timed hits if the timer were still running.
    stepPhysics(100);
    EXPECT_EQ(main->hits.size(), 2u) << "no further hits until a hero enters again";
}

TEST_F(HazardTest, APoisonVolumeHurtsOnEntryOnly)
{
    main->Set_MaxHP(1000.0);
    Volume<PoisonOBJCollision>(Vector3(0.0f, 0.0f, 10.0f));
    main->transform().setPosition(Vector3(0.0f, 0.0f, 10.0f));
    // 2.4 s inside the volume would bring repeated hits from a timed one; here only the entry hit
    // arrives, and its amount is not cut to a whole number.
    stepPhysics(120);
    ASSERT_EQ(main->hits.size(), 1u);
    EXPECT_DOUBLE_EQ(main->hits[0].damage, 1000.0 * static_cast<double>(0.05f));
}

TEST_F(HazardTest, AParticleEffectHurtsOneHeroPerPauseAndNothingForADeadOwner)
{
    engine::SceneObject& effect = world().createObject("Splash");
    ParticleCollision2& receiver = effect.addComponent<ParticleCollision2>();
    MonsterActor& owner = Owner(eAction::Idle);
    // Damage, attacker and type of the hit come from this owner: 250 and Ranged, as Owner set
    // them.
    receiver.Set_MonsterActoer(&owner);

    receiver.OnParticleCollision(main->gameObject());
    receiver.OnParticleCollision(companion->gameObject());
    ASSERT_EQ(main->hits.size(), 1u);
    EXPECT_EQ(main->hits[0].damage, 250.0);
    EXPECT_EQ(main->hits[0].attacker, &owner);
    EXPECT_EQ(main->hits[0].type, eMonsterType::Ranged);
    EXPECT_TRUE(companion->hits.empty()) << "within 1.5 s of the first hit";
    // 1.4 s is still inside the 1.5 s pause and 1.6 s is past it. The main hero's hit holds back
    // the companion's, so the pause belongs to the effect and not to each hero.
    stepSeconds(1.4);
    receiver.OnParticleCollision(companion->gameObject());
    EXPECT_TRUE(companion->hits.empty());
    stepSeconds(0.2);
    receiver.OnParticleCollision(companion->gameObject());
    EXPECT_EQ(companion->hits.size(), 1u);

    ParticleCollision2& dead = world().createObject("Dead").addComponent<ParticleCollision2>();
    // An owner whose machine is in Die deals nothing, and neither does an effect that was never
    // given an owner. The main hero therefore keeps the single hit from before.
    dead.Set_MonsterActoer(&Owner(eAction::Die));
    dead.OnParticleCollision(main->gameObject());
    ParticleCollision2& orphan = world().createObject("Orphan").addComponent<ParticleCollision2>();
    orphan.OnParticleCollision(main->gameObject());
    EXPECT_EQ(main->hits.size(), 1u);
}

TEST_F(HazardTest, AMonsterEffectHurtsMonstersOnEveryParticle)
{
    ParticleCollision3& receiver = world().createObject("Fire").addComponent<ParticleCollision3>();
    receiver.m_iDamage = 5.0;
    MonsterActor& monster = Owner(eAction::Idle);
    const double before = monster.m_MonsterData->HP;
    receiver.OnParticleCollision(monster.gameObject());
    // A second particle with no time in between also counts, so 5 + 5 = 10 is lost; unlike the
    // hero version, there is no pause.
    receiver.OnParticleCollision(monster.gameObject());
    receiver.OnParticleCollision(main->gameObject());
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, before - 10.0);
}

class LaserTest : public monstertest::MonsterTest {
protected:
    EGA_Laser& Beam(float maxLength)
    {
        engine::SceneObject& object = world().createObject("Laser");
        object.setActive(false);
        line = &object.addComponent<engine::LineRenderer>();
        // Starts switched off, so a test can tell that the laser itself turns the line on.
        line->setEnabled(false);
        EGA_Laser& laser = object.addComponent<EGA_Laser>();
        laser.MaxLength = maxLength;
        effect = &world().createObject("Impact");
        laser.HitEffect = effect;
        // Activated last, so the laser starts with its length, line and impact object already in
        // place.
        object.setActive(true);
        return laser;
    }
    engine::LineRenderer* line = nullptr;
    engine::SceneObject* effect = nullptr;
};

TEST_F(LaserTest, TheBeamSwellsFadesAndSwitchesItselfOff)
{
    EGA_Laser& laser = Beam(10.0f);
    stepFrames(12);
    EXPECT_NEAR(line->startWidth(), 0.45f, 0.001f);
    EXPECT_TRUE(line->enabled()) << "switched on by the first ray";
    // Still shown after 23 frames and gone by the 25th, with the width back near 0.05.
    stepFrames(11);
    EXPECT_TRUE(laser.gameObject().activeSelf());
    stepFrames(2);
    EXPECT_FALSE(laser.gameObject().activeSelf());
    EXPECT_NEAR(line->endWidth(), 0.05f, 0.001f);
    // The laser switches off its object without destroying it, so it can be shown again. The
    // narrow line after one frame shows the swell starting over instead of resuming.
    laser.gameObject().setActive(true);
    stepFrames(1);
    EXPECT_LT(line->startWidth(), 0.1f) << "showing it again restarts the swell";
}

TEST_F(LaserTest, TheBeamStopsAtTheFirstWallThatIsNotPassable)
{
    Wall(Vector3(0.0f, 0.0f, 5.0f), GameLayers::Collider, "ThrowObjectPass");
    EGA_Laser& laser = Beam(20.0f);
    // A marker value: if the free beam wrote a hit point of its own, this would change.
    laser.HitInfo.point = Vector3(1.0f, 2.0f, 3.0f);
    stepFrames(1);
    EXPECT_NEAR(line->getPosition(1).z, 20.0f, 1e-4f);
    EXPECT_EQ(laser.HitInfo.point, Vector3(1.0f, 2.0f, 3.0f)) << "a free beam keeps the last wall hit";
    EXPECT_NEAR(effect->transform().position().z, 20.0f, 1e-4f);

    // The passable wall at 5 still stands nearer, so the ray has to look past it and end at the
    // wall behind, at 7.9.
    Wall(Vector3(0.0f, 0.0f, 8.0f), GameLayers::Collider);
    stepFrames(1);
    EXPECT_NEAR(line->getPosition(1).z, 7.9f, 1e-3f);
    EXPECT_NEAR(laser.HitInfo.point.z, 7.9f, 1e-3f);
    EXPECT_NEAR(laser.Length.x, 7.9f, 1e-3f);

    // With the flag off, the impact object is parked far out of view instead of at the beam's end.
    laser.bHitEffect = false;
    stepFrames(1);
    EXPECT_EQ(effect->transform().position(), Vector3(9999.0f, 9999.0f, 9999.0f));
}

TEST_F(LaserTest, AnEffectSoundPlaysOnlyWhenItRepeatsOrPicksAVolume)
{
    engine::RecordingMixer& mixer = *world().system<engine::AudioSystem>().recording();
    struct Case {
        bool repeating;
        bool randomVolume;
        size_t plays;
    };
    // Within 1.6 s a repeating sound plays at 0.5 and 1.5 s, so twice. A random volume alone gives
    // one play, and with neither option the sound stays silent.
    for (const Case c : {Case{false, false, 0u}, Case{false, true, 1u}, Case{true, false, 2u}}) {
        mixer.clear();
        engine::SceneObject& object = world().createObject("Sound");
        // Inactive while the options are set, so they are in place when the sound component wakes.
        object.setActive(false);
        object.addComponent<engine::AudioSource>().setClip(engine::AudioClip::Make("Boom", 0.1f));
        EGA_EffectSound& sound = object.addComponent<EGA_EffectSound>();
        sound.Repeating = c.repeating;
        sound.RandomVolume = c.randomVolume;
        sound.RepeatTime = 1.0f;
        sound.StartTime = 0.5f;
        object.setActive(true);
        stepSeconds(1.6);
        EXPECT_EQ(mixer.records().size(), c.plays) << c.repeating << c.randomVolume;
        object.setActive(false);
        // Two more seconds would take in the repeats due at 2.5 and 3.5 s, so an unchanged count
        // shows that they were cancelled.
        stepSeconds(2.0);
        EXPECT_EQ(mixer.records().size(), c.plays) << "hiding it stops the repetition";
        world().destroyImmediate(object);
    }
}

}  // namespace
