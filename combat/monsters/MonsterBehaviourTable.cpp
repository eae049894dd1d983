/*
 * Maps a monster kind to its behaviour class, constructor arguments and first state, and builds
 * the behaviour from that row. Create looks up the row, then a maker registered under the row's
 * class name, and falls back to PlainMonsterAction when there is none. Makers, state rows and
 * state makers live in separate maps filled through the Register methods, so a class must be
 * registered before it is looked up. The scene block readers for hit volumes, thrown volumes and
 * flames are also here; they add or update components on model objects and hook themselves up
 * through static registration objects.
 */
#include "combat/monsters/BeelineObjectMove.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/FlameLength.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/physics/Collider.h"
#include "combat/monsters/MonsterBehaviourTable.h"

#include <map>

#include "combat/actions/ActionState.h"
#include "combat/actions/DamageAction.h"
#include "combat/monsters/DieAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/ParticleCollision2.h"
#include "engine/core/SceneBlock.h"

namespace {

// The position in this list is the key: Row uses the numeric value of eMonster as index and does
// not compare the kind stored in the row. The rows must therefore follow the enum without gaps or
// swaps. A row put in the middle shifts every kind after it to the wrong behaviour.
const std::vector<MonsterBehaviourRow>& Rows()
{
    // Each row holds the kind, the class name, the arguments and the first state. The arguments
    // are passed on as they stand, so their order and types are an agreement with the maker of
    // that class: SkeletonWarriorAction rows carry two floats and a string, SkeletonArcherAction
    // rows five values. Kinds may share a class and differ only here, as JumpSpider with 4 and
    // JumpSpider2 with 6. Spider_Shot has no behaviour, but its row must stay to keep the
    // positions right.
    static const std::vector<MonsterBehaviourRow> rows = {
    {eMonster::Spider, "SpiderAction", {}, eAction::Idle},
    {eMonster::Lich, "LichAction", {}, eAction::Idle},
    {eMonster::Stone, "SkeletonWarriorAction", {MonsterArg{0.568f}, MonsterArg{0.83f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Archer, "ArcherAction", {}, eAction::Idle},
    {eMonster::Griffin, "ArcherAction", {}, eAction::Idle},
    {eMonster::Spider_Boss, "SpiderBossAction", {}, eAction::Idle},
    {eMonster::Skeleton, "SkeletonAction", {}, eAction::Idle},
    {eMonster::SkeletonArcher, "SkeletonArcherAction", {MonsterArg{35}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"Arrow_Lit"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::SkeletonMage, "SkeletonArcherAction", {MonsterArg{16}, MonsterArg{std::string("Attack2")}, MonsterArg{MonsterWeapon{"FireBall"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::SkeletonWarrior, "SkeletonWarriorAction", {MonsterArg{0.2f}, MonsterArg{0.3f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Skeleton_Boss, "BossSkeletonAction", {}, eAction::Idle},
    {eMonster::JumpSpider, "JumpSpiderAction", {MonsterArg{4}}, eAction::Idle},
    {eMonster::SkeletonFireMage, "SkeletonFireMageAction", {}, eAction::Idle},
    {eMonster::Box, "BoxAction", {}, eAction::Idle},
    {eMonster::StopSiegeEngine, "StopSiegeEngineAction", {}, eAction::Idle},
    {eMonster::SiegeEngineOneShot, "OneShotSiegeEngineAction", {}, eAction::Idle},
    {eMonster::SiegeEngineMultiShot, "MultiShotSiegeEngineAction", {}, eAction::Idle},
    {eMonster::SiegeEngineBoss, "BossSiegeEngineAction", {}, eAction::Idle},
    {eMonster::Mage_Healer, "Mage_HealerAction", {}, eAction::Idle},
    {eMonster::StopSiegeEngineMultiShot, "StopMultiShotSiegeEngineAction", {}, eAction::Idle},
    {eMonster::BossSkeletonWarrior, "BossSkeletonWarriorAction", {}, eAction::Idle},
    {eMonster::BossSkeletonMage, "BossSkeletonMageAction", {}, eAction::Idle},
    {eMonster::ZombieSnapper, "ZombieSnapperAction", {}, eAction::Spawn},
    {eMonster::ZombieSnapperDivision, "ZombieSnapperDivisionAction", {}, eAction::Spawn},
    {eMonster::ZombieCommoner, "ZombieCommonerAction", {}, eAction::Spawn},
    {eMonster::ZombieFatty, "ZombieFattyAction", {}, eAction::Spawn},
    {eMonster::ZombieFattyJump, "ZombieFattyJumpAction", {}, eAction::Spawn},
    {eMonster::ZombieFattyDisgorge, "ZombieFattyDisgorgeAction", {}, eAction::Spawn},
    {eMonster::OneEyedBat, "OneEyedBatAction", {}, eAction::Spawn},
    {eMonster::Coffin, "CoffinAction", {}, eAction::Idle},
    {eMonster::CoffinBoss, "CoffinBossAction", {}, eAction::Attck},
    {eMonster::ZombieMurderer, "ZombieMurdererAction", {}, eAction::Spawn},
    {eMonster::ZombieMurderer2, "ZombieMurderer2Action", {}, eAction::Spawn},
    {eMonster::ZombieFattyBoss, "ZombieFattyBossAction", {}, eAction::Spawn},
    {eMonster::JumpSpider2, "JumpSpiderAction", {MonsterArg{6}}, eAction::Idle},
    {eMonster::SkeletonMageBook, "SkeletonMageBookAction", {}, eAction::Spawn},
    {eMonster::SkeletonMageBookFireBall, "SkeletonMageBookFireAction", {}, eAction::Spawn},
    {eMonster::ZombieMurdererBoss, "ZombieMurdererBossAction", {}, eAction::Spawn},
    {eMonster::SkeletonMageBookBoss, "SkeletonMageBookBossAction", {}, eAction::Spawn},
    {eMonster::Chapter3SpiderBoss, "Chapter3SpiderBossAction", {}, eAction::Idle},
    {eMonster::Chapter3SiegeBoss, "Chapter3SiegeEngineBossAction", {}, eAction::Idle},
    {eMonster::Chapter3SkeletonBoss, "Chapter3SkeletonBossAction", {}, eAction::Roar},
    {eMonster::Chapter3SkeletonMageBoss, "Chapter3SkeletonMageBossAction", {}, eAction::Idle},
    {eMonster::Chapter3SkeletonKingBoss, "Chapter3SkeletonKingBossAction", {}, eAction::Roar},
    {eMonster::Chapter3ZombieMurdereBoss, "ZombieMurdererBossAction", {}, eAction::Spawn},
    {eMonster::ZombieKing, "ZombieKingAction", {}, eAction::Spawn},
    {eMonster::Chapter3SkeletonMageBookBoss, "Chapter3SkeletonMageBookBossAction", {}, eAction::Spawn},
    {eMonster::Chapter3DragonBoss, "Chapter3DragonBossAction", {}, eAction::DragonSleep},
    {eMonster::Chapter3ZombieKingBoss, "Chapter3ZombieKingBossAction", {}, eAction::Spawn},
    {eMonster::Chapter3DragonBoss2, "Chapter3DragonBossAction2", {}, eAction::Spawn},
    {eMonster::Cobra, "CobraAction", {}, eAction::Idle},
    {eMonster::Scarecrow, "ScarecrowAction", {}, eAction::Attck},
    {eMonster::FootMan, "FootManAction", {}, eAction::Idle},
    {eMonster::HoresMan, "HoresManAction", {}, eAction::Idle},
    {eMonster::Knight, "KnightAction", {}, eAction::Idle},
    {eMonster::ScarecrowBoss, "ScarecrowBossAction", {}, eAction::Idle},
    {eMonster::WraithSpearman, "SkeletonWarriorAction", {MonsterArg{0.478f}, MonsterArg{0.68f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::SkeletonProArcher, "SkeletonProArcherAction", {}, eAction::Spawn},
    {eMonster::SkeletonProArcher2, "SkeletonProArcher2Action", {}, eAction::Spawn},
    {eMonster::SkeletonProArcher3, "SkeletonProArcher3Action", {}, eAction::Spawn},
    {eMonster::TreasureChestRanger, "SkeletonArcherAction", {MonsterArg{20}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"head_statue_gold"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::SkeletonProArcherBoss, "SkeletonProArcherBossAction", {}, eAction::Spawn},
    {eMonster::SkeletonGrunt, "SkeletonGruntAction", {}, eAction::Spawn},
    {eMonster::SkeletonGruntBoss, "SkeletonGruntBossAction", {}, eAction::Spawn},
    {eMonster::SkeletonGrunt2, "SkeletonGrunt2Action", {}, eAction::Spawn},
    {eMonster::SkeletonGrunt3, "SkeletonGrunt3Action", {}, eAction::Spawn},
    {eMonster::OrcSlingerBoss, "OrcSlingerBossAction", {}, eAction::Idle},
    {eMonster::RockGolemBoss, "RockGolemBossAction", {}, eAction::Idle},
    {eMonster::ElfRanger, "SkeletonArcherAction", {MonsterArg{26}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"Arrow_Lit"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::SkeletonSwordsManBoss, "SkeletonSwordsManBossAction", {}, eAction::Spawn},
    {eMonster::OwlBattleWhite, "BattleOwlWhiteAction", {}, eAction::Idle},
    {eMonster::DryadBoss, "SkeletonWarriorAction", {MonsterArg{0.61f}, MonsterArg{0.73f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::SkeletonSwordsJumpMan, "SkeletonSwordsJumpManAction", {}, eAction::Spawn},
    {eMonster::SkeletonSwordsMan, "SkeletonSwordsManAction", {}, eAction::Spawn},
    {eMonster::OwlBoss, "OwlBossAction", {}, eAction::Idle},
    {eMonster::Druid, "SkeletonArcherAction", {MonsterArg{23}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"Bomb01Blue"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::IronGolemBoss, "IronGolemBossAction", {}, eAction::Idle},
    {eMonster::SkeletonKing, "SkeletonKingAction", {}, eAction::Spawn},
    {eMonster::BoneDragonBoss, "BoneDragonBossAction", {}, eAction::Spawn},
    {eMonster::BoneDragon, "BoneDragonAction", {}, eAction::Idle},
    {eMonster::BatBoss, "OneEyedBatBossAction", {}, eAction::Spawn},
    {eMonster::CobraBoss, "CobraBossAction", {}, eAction::Idle},
    {eMonster::WraithMageRedBoss, "WraithMageRedBossAction", {}, eAction::Idle},
    {eMonster::SwordmanBoss6, "SkeletonSwordsManBoss6Action", {}, eAction::Spawn},
    {eMonster::TreeBoss, "SkeletonWarriorAction", {MonsterArg{0.51f}, MonsterArg{0.76f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::SkeletonGruntBoss6, "SkeletonGruntBoss6Action", {}, eAction::Spawn},
    {eMonster::OneEyedWizardBoss, "OneEyedWizardBossAction", {}, eAction::Idle},
    {eMonster::SkeletonKing6, "SkeletonKingAction", {}, eAction::Spawn},
    {eMonster::Cobra2, "Cobra2Action", {}, eAction::Idle},
    {eMonster::Tree, "Tree1Action", {}, eAction::Idle},
    {eMonster::TreeJump, "Tree2Action", {}, eAction::Idle},
    {eMonster::TurtleShell, "TurtleShellAction", {}, eAction::Idle},
    {eMonster::Spider_Green, "Spider_GreenAction", {}, eAction::Idle},
    {eMonster::Spider_Summon, "Spider_Summon", {}, eAction::Idle},
    {eMonster::Spider_Shot, "", {}, eAction::None},
    {eMonster::Spider_Boss_7, "Spider_GreenAction", {}, eAction::Idle},
    {eMonster::Slime, "SkeletonWarriorAction", {MonsterArg{0.1666f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Orc, "SkeletonWarriorAction", {MonsterArg{0.233f}, MonsterArg{0.433f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Rat, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack01")}}, eAction::Idle},
    {eMonster::Goblin1, "SkeletonWarriorAction", {MonsterArg{0.23f}, MonsterArg{0.36f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::Dog, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::Rabit, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack03")}}, eAction::Idle},
    {eMonster::Badger, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::Deer, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::Lizard, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack03")}}, eAction::Idle},
    {eMonster::Lion, "SkeletonWarriorAction", {MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack01")}}, eAction::Idle},
    {eMonster::Goblin_Bow, "SkeletonArcherAction", {MonsterArg{17}, MonsterArg{std::string("BowAttack")}, MonsterArg{MonsterWeapon{"Arrow_Lit"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::Owl, "SkeletonArcherAction", {MonsterArg{10}, MonsterArg{std::string("Attack03")}, MonsterArg{MonsterWeapon{"IceMissileOBJ"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::Goblin_Axe, "SkeletonWarriorAction", {MonsterArg{0.43f}, MonsterArg{0.57f}, MonsterArg{std::string("Attack01")}}, eAction::Idle},
    {eMonster::Spiderling, "SkeletonWarriorAction", {MonsterArg{0.51f}, MonsterArg{0.75f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Flower, "SkeletonArcherAction", {MonsterArg{10}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"PoisonBall01"}}, MonsterArg{0.8f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::Scorpion, "SkeletonWarriorAction", {MonsterArg{0.65f}, MonsterArg{0.85f}, MonsterArg{std::string("Attack2")}}, eAction::Idle},
    {eMonster::MummyWarrior, "SkeletonWarriorAction", {MonsterArg{0.43f}, MonsterArg{0.57f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::MummyArcher, "SkeletonArcherAction", {MonsterArg{17}, MonsterArg{std::string("BowAttack")}, MonsterArg{MonsterWeapon{"Arrow_Lit"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::MummyWizard, "SkeletonArcherAction", {MonsterArg{9}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"BasicTornado"}}, MonsterArg{0.8f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::WinterFlower, "SkeletonArcherAction", {MonsterArg{10}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"WinterPoisonBall01"}}, MonsterArg{0.8f}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    {eMonster::DemonHunter, "SkeletonWarriorAction", {MonsterArg{0.499f}, MonsterArg{0.82f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::MummyBase, "SkeletonWarriorAction", {MonsterArg{0.442f}, MonsterArg{0.58f}, MonsterArg{std::string("Attack02")}}, eAction::Idle},
    {eMonster::MummyBig1, "SkeletonWarriorAction", {MonsterArg{0.352f}, MonsterArg{0.493f}, MonsterArg{std::string("Attack01")}}, eAction::Idle},
    {eMonster::MummyBig2, "SkeletonWarriorAction", {MonsterArg{0.2f}, MonsterArg{0.355f}, MonsterArg{std::string("Skill02")}}, eAction::Idle},
    {eMonster::MummyBig3, "SkeletonWarriorAction", {MonsterArg{0.168f}, MonsterArg{0.77f}, MonsterArg{std::string("Skill01")}}, eAction::Idle},
    {eMonster::Beetle_Elite, "SkeletonWarriorAction", {MonsterArg{0.329f}, MonsterArg{0.73f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Beetle_Boss, "SkeletonWarriorAction", {MonsterArg{0.343f}, MonsterArg{0.577f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Thoth, "SkeletonArcherAction", {MonsterArg{42}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"Projectile3"}}, MonsterArg{1.5f}, MonsterArg{std::vector<int>{42, 15, 15}}}, eAction::Idle},
    {eMonster::Spider_Flower, "SkeletonWarriorAction", {MonsterArg{0.448f}, MonsterArg{0.677f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Mimic, "SkeletonWarriorAction", {MonsterArg{0.417f}, MonsterArg{0.59f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::Magma, "SkeletonWarriorAction", {MonsterArg{0.222f}, MonsterArg{0.626f}, MonsterArg{std::string("Attack2")}}, eAction::Idle},
    {eMonster::Tentacles, "SkeletonWarriorAction", {MonsterArg{0.293f}, MonsterArg{0.515f}, MonsterArg{std::string("Attack")}}, eAction::Idle},
    {eMonster::TentacleMonster, "SkeletonArcherAction", {MonsterArg{12}, MonsterArg{std::string("Attack")}, MonsterArg{MonsterWeapon{"Bomb01Red"}}, MonsterArg{1}, MonsterArg{std::vector<int>{}}}, eAction::Idle},
    };
    // The list is built on the first call and lives until the program ends, so the row pointers
    // handed out by Row stay valid.
    return rows;
}

/// The particle hit volume as the kinds' models carry it (the kind sets its monster).
bool ReadParticleHits(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    // An object that already carries the component keeps it, so reading the block again does not
    // give it a second hit volume.
    if (object.getComponent<ParticleCollision2>() == nullptr) {
        object.addComponent<ParticleCollision2>();
    }
    // The block has no fields that could be wrong, so reading it can't fail.
    return true;
}

// The reader is local to this file, so this object is the only way the scene loader reaches it. It
// does its work while it is constructed at program start; the string is the block's name in the
// scene data and must match it exactly.
const engine::SceneBlockRegistration particleHitsBlock("ParticleCollision2", &ReadParticleHits);

// The model blocks of a monster's own weapon hit volume: the volume on a child of the model, and the
// clip-event switch on the model's root that the attack clips' events turn on and off.
//   "MobWeaponCollision":              { "m_MonsterActor": "", "attack": 1 }   ("" is the model's root)
//   "ColliderContorlbyAnimationEvent": { "m_Collider": "WeaponVolume" }
//   "BeelineObjectMove":               {}   (a thrown volume drawn toward the point its thrower gives)
//   "FlameLength":                     { "seconds": 2 }   (how long one flame of a flame template burns)


/// Makes the collider of `holder` (if it has one yet) the one the clip events switch; off until an
/// attack clip switches it on.
void SwitchCollider(ColliderContorlbyAnimationEvent& events, engine::SceneObject& holder)
{
    // A holder without a collider changes nothing: the switch keeps what it had, and
    // ReadWeaponVolume can fill it later.
    if (engine::Collider* collider = holder.getComponent<engine::Collider>()) {
        events.m_Collider = engine::Ref<engine::Collider>(collider);
        // The volume must not be live between attacks, so it starts disabled and waits for a clip
        // event.
        collider->setEnabled(false);
    }
}

bool ReadWeaponVolume(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // Reuses the volume of an object that has one, so the block can also be read over a copy; the
    // flags below are then written afresh.
    MobWeaponCollision& volume = object.getComponent<MobWeaponCollision>() != nullptr ? *object.getComponent<MobWeaponCollision>()
                                                                                       : object.addComponent<MobWeaponCollision>();
    const int attack = input.integer("attack", 1);
    // Exactly one of the three flags ends up true. Numbers other than 2 and 3 count as the first
    // attack: 1, 0 and 7 all set Attack1.
    volume.Attack1 = attack != 2 && attack != 3;
    volume.Attack2 = attack == 2;
    volume.Attack3 = attack == 3;
    // If the object can't be found, the volume keeps the monster it had and no collider is handed
    // over. The block is still accepted.
    if (engine::SceneObject* root = input.object("m_MonsterActor")) {
        // The reference is empty when the root has no MonsterActor at this moment, so the root's
        // monster block has to be read before this child's.
        volume.m_MonsterActor = engine::Ref<MonsterActor>(root->getComponent<MonsterActor>());
        // The root's switch is read before this child's collider exists: hand it over from here.
        auto* events = root->getComponent<ColliderContorlbyAnimationEvent>();
        // Only an empty switch is filled. A collider named by the root's own block therefore wins,
        // and with several weapon volumes under one root the first one that brings a collider
        // keeps the place.
        if (events != nullptr && events->m_Collider.get() == nullptr) {
            SwitchCollider(*events, object);
        }
    }
    return true;
}

bool ReadColliderSwitch(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // The component is made even when no collider can be given yet, because ReadWeaponVolume looks
    // for it on the root and hands its collider over only if it is there.
    auto* events = object.getComponent<ColliderContorlbyAnimationEvent>();
    if (events == nullptr) {
        events = &object.addComponent<ColliderContorlbyAnimationEvent>();
    }
    // Two orders are possible. If the holder already has its collider, it is linked here; if not,
    // SwitchCollider leaves the switch empty and the child's MobWeaponCollision block completes
    // the link when it is read.
    if (engine::SceneObject* holder = input.object("m_Collider")) {
        SwitchCollider(*events, *holder);
    }
    return true;
}

bool ReadBeeline(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    // As with the particle volume, a second reading must not add a second mover to the same
    // object.
    if (object.getComponent<BeelineObjectMove>() == nullptr) {
        object.addComponent<BeelineObjectMove>();
    }
    return true;
}

/// How long one flame of a flame template burns.
bool ReadFlameLength(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    // A block without the field gets the default and passes the check below as long as that
    // default is above 0.
    const float seconds = input.number("seconds", FlameLength::DefaultSeconds);
    // Written as a negated comparison so that a value that is not a number is refused as well;
    // seconds <= 0 would let it through. Zero and negative lengths are refused too.
    if (!(seconds > 0.0f)) {
        input.error(input.block(), "\"seconds\" must be above 0");
        // Leaves before the component is touched, so an object that already has a length keeps its
        // old one.
        return false;
    }
    // Null when the object has no length yet; the next statement then adds the component and
    // writes the value in the same step.
    FlameLength* length = object.getComponent<FlameLength>();
    (length != nullptr ? *length : object.addComponent<FlameLength>()).seconds = seconds;
    return true;
}

// These four do for their readers what particleHitsBlock does for the particle volume. A new
// reader needs such an object as well, or its block name stays unknown to the loader.
const engine::SceneBlockRegistration beelineBlock("BeelineObjectMove", &ReadBeeline);
const engine::SceneBlockRegistration flameLengthBlock("FlameLength", &ReadFlameLength);
const engine::SceneBlockRegistration weaponVolumeBlock("MobWeaponCollision", &ReadWeaponVolume);
const engine::SceneBlockRegistration colliderSwitchBlock("ColliderContorlbyAnimationEvent", &ReadColliderSwitch);

// The map sits inside a function so that it is built at its first use. Registrations may run while
// static objects of other source files are being constructed, in an order the language does not
// fix; a plain global map might not exist yet at that point.
std::map<std::string, MonsterBehaviourMaker, std::less<>>& Makers()
{
    static std::map<std::string, MonsterBehaviourMaker, std::less<>> makers;
    return makers;
}

/// Spawn falls back to Idle at the end of its clip.
class BackToIdleState : public ActionState {
public:
    using ActionState::ActionState;
    // Many rows start in Spawn, and for those that run on PlainMonsterAction this is the step that
    // brings them out of it. A monster left in Spawn would go on taking only 0.3 of each hit in
    // SetDamege. Both arguments are ignored, so whichever clip end is reported leads to Idle.
    void OnEndAnim(eAction, int) override { m_KrAction->ChangeToState(eAction::Idle, 0.2f); }
};

}  // namespace

// Answers null for a value outside the list, negative ones included, so callers have to test the
// result. The pointer refers to the shared table and must not be deleted.
const MonsterBehaviourRow* MonsterBehaviourTable::Row(eMonster kind)
{
    const int index = static_cast<int>(kind);
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    return index >= 0 && index < Count() ? &Rows()[static_cast<size_t>(index)] : nullptr;
}

// Also the upper bound for Row: valid kinds run from 0 to Count() - 1.
int MonsterBehaviourTable::Count() { return static_cast<int>(Rows().size()); }

void MonsterBehaviourTable::Register(std::string_view className, MonsterBehaviourMaker maker)
{
    // The name is copied into the key, so the caller's text need not outlive the call. Registering
    // a name again replaces the earlier maker. Nothing checks the name against the table: with a
    // misspelled one the maker is never found, and the kinds concerned run on PlainMonsterAction.
    Makers()[std::string(className)] = maker;
}

// There are three outcomes: null for a kind without behaviour, the product of the registered
// maker, or a PlainMonsterAction. The caller owns the result. A PlainMonsterAction has none of its
// own states until Monsterinit has run, so that call must come before the first state is entered.
std::unique_ptr<MonsterAction> MonsterBehaviourTable::Create(eMonster kind)
{
    const MonsterBehaviourRow* row = Row(kind);
    // Covers values outside the table and the empty class name, as for Spider_Shot. MonsterActor
    // tests m_cAction before using it for this reason.
    if (row == nullptr || row->className.empty()) {
        return nullptr;
    }
    const auto maker = Makers().find(row->className);
    // A maker registered as null is treated as if it were not registered, so the call below never
    // goes through a null pointer.
    if (maker != Makers().end() && maker->second != nullptr) {
        // The maker sees the arguments but not the kind. Stone and Slime thus share one maker and
        // differ only in their numbers: 0.568 and 0.83 against 0.1666 and 0.4.
        return maker->second(row->args);
    }
    // A class name without a maker is no error. The monster still gets a body that can idle,
    // spawn, be hurt and die, so a missing registration shows up as a monster that never attacks.
    return std::make_unique<PlainMonsterAction>();
}

namespace {

// Built at first use for the same reason as Makers. The comparator std::less<> lets find take a
// string_view directly, without making a temporary string for each lookup.
std::map<std::string, std::vector<MonsterStateRow>, std::less<>>& StateRows()
{
    static std::map<std::string, std::vector<MonsterStateRow>, std::less<>> rows;
    return rows;
}

// Keyed by the class of a single state, while StateRows is keyed by the class of a whole
// behaviour. The two maps are filled independently, so a state row may name a class that has no
// maker.
std::map<std::string, MonsterStateMaker, std::less<>>& StateMakers()
{
    static std::map<std::string, MonsterStateMaker, std::less<>> makers;
    return makers;
}

}  // namespace

// Null means the class was never registered, which differs from a registered class with an empty
// list. The pointer survives later registrations of other classes, since map entries do not move.
// Registering the same class again replaces the list behind it, so don't keep iterators or
// references to single rows across that.
const std::vector<MonsterStateRow>* MonsterStateTable::Rows(std::string_view className)
{
    const auto found = StateRows().find(className);
    return found != StateRows().end() ? &found->second : nullptr;
}

// The names come in sorted order, because the map keeps its keys sorted, and not in the order of
// registration.
std::vector<std::string_view> MonsterStateTable::Classes()
{
    std::vector<std::string_view> names;
    for (const auto& [name, rows] : StateRows()) {
        // Views into the map's own keys, not copies. They stay valid because no method here
        // removes an entry, and replacing a class's rows leaves its key alone.
        names.emplace_back(name);
    }
    return names;
}

void MonsterStateTable::Register(std::string_view className, std::vector<MonsterStateRow> rows)
{
    // The new list takes the place of the whole old one; rows of two registrations are not merged.
    // A class must therefore hand over all its states in one call.
    StateRows()[std::string(className)] = std::move(rows);
}

void MonsterStateTable::RegisterState(std::string_view stateClass, MonsterStateMaker maker)
{
    // As with the behaviour makers, the last registration of a name wins and the name is copied.
    StateMakers()[std::string(stateClass)] = maker;
}

// Answers null for an unknown state class instead of falling back to a default as Create does, so
// the result must be tested before it is called.
MonsterStateMaker MonsterStateTable::StateMaker(std::string_view stateClass)
{
    const auto found = StateMakers().find(stateClass);
    return found != StateMakers().end() ? found->second : nullptr;
}

// Gives the fallback behaviour its four states. No attack state is among them, so a kind on this
// class can be hit and killed but has no attack of its own.
void PlainMonsterAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    // Runs first so that the base has received the clip player and the actor before any state is
    // created on this action.
    MonsterAction::Monsterinit(animation, pActor);
    // Where the others lead: BackToIdleState changes to Idle by itself, and the damage state is
    // given Idle as well. This state has to exist for both.
    CreateState(std::make_unique<ActionState>(eAction::Idle, "Idle", this));
    CreateState(std::make_unique<BackToIdleState>(eAction::Spawn, "Spawn", this));
    CreateState(std::make_unique<DamageAction>(eAction::Damage, "Damage", this, eAction::Idle, true, false));
    // Needed by SetDamege, which changes to Die once the HP reach 0. It is given None where the
    // damage state gets Idle, so it names no state to go on to.
    CreateState(std::make_unique<DieAction>(eAction::Die, "Die", this, eAction::None));
}
