// The built-in shots of the ranged state for a monster owner: the common frame, the pattern of each
// kind, and the kinds' entry actions (falling fireballs, the charged arrow).

#include <array>
#include <optional>

#include "combat/actions/KrAction.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/ui/TweenScale.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

using engine::Quaternion;
using engine::Vector3;
using monsterstate::Launch;
using monsterstate::Turn;

namespace {

// Replaces the monster's AttackSpeed in the patterns that pass it.
constexpr float FixedShotSpeed = 6.5f;
constexpr float ChargedArrowSeconds = 1.0f;
constexpr float IceSkillSeconds = 0.5f;
constexpr float DragonFlameSeconds = 3.3f;
constexpr float FireBallDelay = 0.5f;
// These come on top of the ball dropped at entry, so a boss drops four in all.
constexpr int LateFireBalls = 3;

// Normalising after the height is removed keeps the direction at full length; a tilted bone would
// otherwise give a shortened one.
Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z).normalized();
}

float Degrees(int from, int to)
{
    return static_cast<float>(VoUtil::RandomRange(from, to));
}

Launch Homing(float angle)
{
    Launch how;
    how.homing = true;
    how.homingAngle = angle;
    return how;
}

Launch WallRebounds(int n)
{
    Launch how;
    how.wallRebounds = n;
    return how;
}

}  // namespace

// Works out the values common to all patterns once: origin O, target T, level aim d, rotation R,
// speed s and distance D. The switch on the monster's kind then changes only what differs. Some
// kinds also branch on the state or on the timing list, and a kind without a case fires nothing.
void BowAttackAction::MobShot(MonsterActor& monster)
{
    const engine::SceneObject* bone = monster.m_trArrowCrateBone.get();
    // Without a bone the shots start at the monster's own position and use its facing, and the
    // flame patterns get a null parent.
    engine::Transform* boneTransform = bone != nullptr ? &const_cast<engine::SceneObject*>(bone)->transform() : nullptr;
    const Vector3 me = monster.GetPosition(false);
    const Vector3 O = boneTransform != nullptr ? boneTransform->position() : me;
    const Vector3 boneForward = boneTransform != nullptr ? boneTransform->forward() : monster.transform().forward();
    const Vector3 forward = monster.transform().forward();
    const Vector3 T = m_vTarget;
    const Vector3 d = VoMath::GetDirection(O, T, true);
    monster.vThrowDirection = d;
    const Quaternion R = Quaternion::LookRotation(d);
    const float s = monster.m_MonsterData ? monster.m_MonsterData->AttackSpeed : 0.0f;
    const float D = VoMath::VectorLen(O, T, false);
    // Tells apart two ranged states of the same boss: one with a timing list and one without fire
    // different patterns below.
    const bool list = !m_arrCrateTiming.empty();
    const eAction state = m_KrAction->m_eStateID;

    // One projectile of the common frame, changed where a pattern says so.
    const auto shoot = [&](eWeapon kind, Vector3 dir, const Launch& how = {}, std::optional<Vector3> from = std::nullopt,
                           std::optional<Quaternion> rotation = std::nullopt, std::optional<float> speed = std::nullopt) {
        // Whatever a pattern leaves out falls back to the common frame. A pattern that turns only
        // the direction therefore keeps rotation R, so its projectile still faces the aim.
        return Fire(kind, from.value_or(O), rotation.value_or(R), dir, speed.value_or(s), how);
    };
    // An arc-timed shot: its flight time and height scale are set before it is fired.
    const auto arc = [&](eWeapon kind, Vector3 dir, float time, float heightScale, float speed, Quaternion rotation) {
        WeaponActor* shot = monsterstate::Take(kind);
        if (shot == nullptr) {
            return;
        }
        shot->SetFlyTime(time, O.y, heightScale);
        monsterstate::Fire(*shot, O, rotation, dir, *m_KrAction, speed);
        // Remembers the latest arc shot; the Chapter3SiegeBoss pattern reads it back after its
        // loop.
        pWeapon = &shot->gameObject();
    };
    const auto facing = [](Vector3 dir) { return Quaternion::LookRotation(dir); };

    switch (monster.m_eMonster) {
    case eMonster::SkeletonProArcher:
        shoot(eWeapon::ProArrow, forward, WallRebounds(2), me + Vector3(0.0f, 0.5f, 0.0f), facing(forward));
        break;
    case eMonster::SkeletonProArcherBoss:
        if (state == eAction::Attck) {
            shoot(eWeapon::ProArrow, forward, WallRebounds(5), me + Vector3(0.0f, 0.5f, 0.0f), facing(forward));
        } else {
            // Outside Attck the arrow follows the bone, so the pose of the clip at this moment
            // decides where it goes.
            const Vector3 dir = Flat(boneForward);
            shoot(eWeapon::ProArrow, dir, {}, O, facing(dir), FixedShotSpeed);
        }
        break;
    case eMonster::SkeletonGruntBoss:
    case eMonster::SkeletonGruntBoss6:
    case eMonster::SkeletonGrunt2: {
        const Vector3 dir = Flat(Turn(d, Degrees(0, 359)));
        // The shot starts one unit out from the body in the drawn direction: with the body at (2,
        // 0, 3) and direction (1, 0, 0) it leaves from (3, 0.5, 3).
        shoot(eWeapon::Projectile3, dir, {}, Vector3(me.x + dir.x, 0.5f, me.z + dir.z), facing(dir), FixedShotSpeed);
        break;
    }
    case eMonster::SkeletonProArcher3: {
        const Vector3 dir = Flat(boneForward);
        shoot(eWeapon::ProArrow, dir, {}, O, facing(dir));
        break;
    }
    case eMonster::SkeletonProArcher2:
        // The arrow was taken and shown by MobEntry with speed 0. The same object is fired again
        // here at the real speed, from the same height and reach but along the monster's present
        // facing, which may differ from the aim at entry. If entry got no arrow, nothing is fired.
        if (engine::SceneObject* arrow = pWeapon.get()) {
            if (WeaponActor* shot = arrow->getComponent<WeaponActor>()) {
                const Vector3 from = me + Vector3(0.0f, 1.0f, 0.0f) + forward * 1.3f;
                monsterstate::Fire(*shot, from, facing(forward), forward, *m_KrAction, s);
                monsterstate::SwitchOffLater(shot, ChargedArrowSeconds);
            }
        }
        break;
    case eMonster::ZombieSnapper: shoot(eWeapon::Poison, d, Homing(0.7f)); break;
    case eMonster::Skeleton_Boss:
    case eMonster::Chapter3SkeletonKingBoss: shoot(eWeapon::Slash, d); break;
    case eMonster::OneEyedBat: shoot(eWeapon::Laserbeam4, d); break;
    case eMonster::BatBoss:
        // Eight headings 45 degrees apart close the circle. All start from one point two units
        // towards the target, so the bolt at 180 degrees flies back over the boss's own place.
        for (int a : {-45, 0, 45, 90, 135, 180, 225, 270}) {
            const Vector3 dir = Turn(d, static_cast<float>(a));
            shoot(eWeapon::Laserbeam4, dir, {}, Vector3(me.x + 2.0f * d.x, 0.25f, me.z + 2.0f * d.z), facing(dir));
        }
        break;
    case eMonster::ZombieKing:
    case eMonster::Chapter3ZombieKingBoss:
        if (state == eAction::Attck) {
            monsterstate::SwitchOffLater(shoot(eWeapon::IceAttackSkill, d, {}, Vector3(O.x, 0.25f, O.z)), IceSkillSeconds);
        } else if (state == eAction::Attck2) {
            // A fan around the aim; in states other than Attck and Attck2 this boss fires nothing
            // here.
            for (int a : {-45, 0, 45}) {
                const Vector3 dir = Turn(d, static_cast<float>(a));
                shoot(eWeapon::Laserbeam4, dir, {}, O, facing(dir));
            }
        }
        break;
    case eMonster::BossSkeletonWarrior: {
        const Vector3 dir = Flat(boneForward);
        shoot(eWeapon::IceMissileOBJ, dir, Homing(0.7f), O, facing(dir));
        break;
    }
    case eMonster::BossSkeletonMage:
    case eMonster::Chapter3SkeletonMageBoss:
    case eMonster::OwlBoss:
        // With a list, one missile leaves within 70 degrees of the aim. Without one, the two mage
        // bosses throw four bombs and OwlBoss fires nothing.
        if (list) {
            const Vector3 dir = Turn(d, Degrees(-70, 70));
            shoot(eWeapon::IceMissileOBJ, dir, {}, O, facing(dir));
        } else if (monster.m_eMonster != eMonster::OwlBoss) {
            Launch how = WallRebounds(4);
            how.homingAngle = 0.7f;
            Vector3 dir = d;
            for (int i = 0; i < 4; ++i) {
                // Each turn starts from the previous direction, so the deviations add up: turns of
                // 20, 30, 10 and 25 put the fourth bomb 85 degrees off the aim.
                dir = Turn(dir, Degrees(-30, 30));
                shoot(eWeapon::Bomb01Red, dir, how, O, R, s * 0.6f);
            }
        }
        break;
    case eMonster::SkeletonFireMage: {
        Launch how;
        // Parenting the flame to the bone ties it to the bone's movement during the attack.
        how.parent = boneTransform;
        shoot(eWeapon::FlamethrowerPointyRed, boneForward, how);
        break;
    }
    case eMonster::Chapter3DragonBoss2: {
        Launch how;
        how.parent = boneTransform;
        const Vector3 dir = Turn(forward, 30.0f);
        monsterstate::SwitchOffLater(shoot(eWeapon::FlamethrowerPointyRed2, dir, how, O, facing(dir)), DragonFlameSeconds);
        break;
    }
    case eMonster::ZombieMurderer: shoot(eWeapon::Knife, d, WallRebounds(1)); break;
    case eMonster::Knight:
        for (int a : {-45, 0, 45}) {
            const Vector3 dir = Turn(d, static_cast<float>(a));
            // The tilt is multiplied on the right, so it applies in the sword's own frame before
            // the facing turn. It changes only how the sword lies; the flight still follows dir.
            shoot(eWeapon::Sword, dir, {}, O, facing(dir) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
        }
        break;
    case eMonster::ZombieMurdererBoss:
    case eMonster::Chapter3ZombieMurdereBoss: {
        const bool six = monster.m_eMonster == eMonster::Chapter3ZombieMurdereBoss;
        if (list) {
            Launch how = Homing(0.8f);
            how.passThrough = six ? 1 : 0;
            shoot(eWeapon::Knife, d, how);
        } else {
            const int n = six ? 6 : 3;
            Vector3 dir = d;
            for (int i = 0; i < n; ++i) {
                // The turns add up here too: 0, 90 and 180 degrees give headings of 0, 90 and 270
                // for three knives. The number of knives also serves as their wall rebounds.
                dir = Turn(dir, static_cast<float>(i * 90));
                shoot(eWeapon::Knife, dir, WallRebounds(n));
            }
        }
        break;
    }
    // Aims with the height difference included, so the shot climbs or drops towards T, where d
    // would keep it level.
    case eMonster::WraithMageRedBoss: shoot(eWeapon::NukeBlueOBJ, (T - O).normalized()); break;
    // Flight time is distance over speed, so the ball comes down about where the target stood: 12
    // units at speed 6 take 2 seconds. The height scale rises with the bone's height here.
    case eMonster::ZombieFattyDisgorge: arc(eWeapon::PoisonBall01, d, D / s, O.y + 3.0f, s, R); break;
    case eMonster::SkeletonMageBookBoss:
        if (state == eAction::Attck2) {
            // Eighteen steps of 20 degrees make a full ring, counted from world forward and so
            // independent of the aim.
            for (int k = 0; k < 18; ++k) {
                shoot(eWeapon::BasicTornado, Turn(Vector3::forward(), static_cast<float>(20 * k)), Homing(4.0f),
                      Vector3(O.x, 0.2f, O.z));
            }
        }
        break;
    case eMonster::SkeletonMageBook: shoot(eWeapon::BasicTornado, d, Homing(4.0f), Vector3(O.x, 0.2f, O.z)); break;
    case eMonster::ZombieFattyBoss:
        arc(eWeapon::PoisonBall01, d, D / s, 3.0f, s, R);
        // Only the flight time is scaled, not the speed, so the second ball lands short or long:
        // at D = 10, somewhere between 8 and 13 units away.
        arc(eWeapon::PoisonBall01, Turn(d, Degrees(-45, 45)), D * VoUtil::RandomRange(0.8f, 1.3f) / s, 3.0f, s, R);
        break;
    case eMonster::CobraBoss:
    case eMonster::Cobra2: {
        const bool boss = monster.m_eMonster == eMonster::CobraBoss;
        // These speeds stand in for AttackSpeed. The same value must go into both the flight time
        // and the launch, or the landing distance no longer matches D.
        const float speed = boss ? 5.0f : 4.5f;
        arc(eWeapon::PoisonBall01, forward, D / speed, 3.0f, speed, R);
        // With the straight ball above, CobraBoss spits six balls and Cobra2 three.
        for (int i = 0; i < (boss ? 5 : 2); ++i) {
            arc(eWeapon::PoisonBall01, Turn(forward, Degrees(-50, 50)), D * VoUtil::RandomRange(0.8f, 1.3f) / speed, 3.0f, speed, R);
        }
        break;
    }
    case eMonster::StopSiegeEngine:
    case eMonster::SiegeEngineOneShot: arc(eWeapon::ParabolaNukeBlueOBJ, d, D / s, 3.0f, s, R); break;
    case eMonster::SiegeEngineMultiShot:
    case eMonster::StopSiegeEngineMultiShot: {
        const eWeapon kind =
            monster.m_eMonster == eMonster::StopSiegeEngineMultiShot ? eWeapon::ParabolaGrenadeRedOBJ : eWeapon::ParabolaGrenadeBlueOBJ;
        arc(kind, Turn(d, Degrees(-10, 10)), D * VoUtil::RandomRange(0.8f, 1.2f) / s, 2.0f, s, R);
        break;
    }
    case eMonster::Chapter3SiegeBoss:
        if (list) {
            shoot(eWeapon::BlackHoleBlue, Turn(d, Degrees(-60, 60)));
        } else {
            for (int i = 0; i < 20; ++i) {
                // Bolts spread over the half circle in front, landing between 0.4 and 1.5 times
                // the target's distance.
                arc(eWeapon::ProtonExplosionPinkOBJ, Turn(d, Degrees(-90, 90)), D * VoUtil::RandomRange(0.4f, 1.5f) / s, 3.0f, s, R);
            }
            // The twentieth bolt leaves again at once, straight along the aim.
            if (engine::SceneObject* last = pWeapon.get()) {
                if (WeaponActor* shot = last->getComponent<WeaponActor>()) {
                    monsterstate::Fire(*shot, O, R, d, *m_KrAction, s);
                }
            }
        }
        break;
    case eMonster::ScarecrowBoss: arc(eWeapon::BlackHoleBlue, d, D / s, 3.0f, s, R); break;
    default: break;
    }
}

// The entry half of the ranged state: fireball kinds attack at once from above heroAt, and
// SkeletonProArcher2 readies the arrow that MobShot later releases. Other kinds pass through
// without effect.
void BowAttackAction::MobEntry(MonsterActor& monster, Vector3 heroAt)
{
    const eMonster kind = monster.m_eMonster;
    const float s = monster.m_MonsterData ? monster.m_MonsterData->AttackSpeed : 0.0f;
    // The bosses qualify only in one state each; in their other states neither branch below
    // applies to them.
    const bool boss = (kind == eMonster::SkeletonMageBookBoss && m_eStateID == eAction::Attck) ||
                      (kind == eMonster::Chapter3SkeletonMageBookBoss && m_eStateID == eAction::Attck4);
    if (kind == eMonster::SkeletonMageBookFireBall || boss) {
        const eWeapon ball = boss ? eWeapon::FireBallBoss : eWeapon::FireBall;
        const float v = boss ? s * 10.0f : s;
        // Kept in a member, not a local, because the late balls read it when their timers run out.
        m_vCratePos = heroAt + Vector3(0.0f, 10.0f, 0.0f);
        monsterstate::Shoot(ball, m_vCratePos, Quaternion::identity(), Vector3(0.0f, -1.0f, 0.0f), *m_KrAction, v);
        if (boss) {
            // The late balls fall from the drop point the state holds when they fall due.
            const engine::Ref<Actor> body(&monster);
            BowAttackAction* self = this;
            const eAction id = m_eStateID;
            for (int i = 0; i < LateFireBalls; ++i) {
                // The delay does not grow with i, so the late balls fall due together, half a
                // second after entry.
                Single::Coroutine()->WaitTime(engine::Action<>([body, self, id, ball, v] {
                                                  Actor* owner = body.get();
                                                  KrAction* machine = owner != nullptr ? owner->GetAction() : nullptr;
                                                  // The raw self pointer may outlive its state. It is
                                                  // used only after the body still resolves and its
                                                  // machine still holds this very state under the same
                                                  // id.
                                                  if (machine != nullptr && machine->GetStateInfo(id) == self) {
                                                      monsterstate::Shoot(ball, self->m_vCratePos, Quaternion::identity(),
                                                                          Vector3(0.0f, -1.0f, 0.0f), *machine, v);
                                                  }
                                              }),
                                              FireBallDelay, false);
            }
        }
        return;
    }
    if (kind == eMonster::SkeletonProArcher2) {
        const Vector3 me = monster.GetPosition(false);
        const Vector3 e = VoMath::GetDirection(me, heroAt, true);
        WeaponActor* arrow = monsterstate::Take(eWeapon::ProArrow2);
        // Stored even when null, so that MobShot cannot fire an arrow left from an earlier entry.
        pWeapon = arrow != nullptr ? &arrow->gameObject() : nullptr;
        if (arrow == nullptr) {
            return;
        }
        engine::SceneObject& object = arrow->gameObject();
        object.transform().setLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        // Hidden while its scale and tween are reset, so the arrow first appears at the start of
        // its growth. Switching the tween off and on and rewinding it restarts one that has
        // already run.
        object.setActive(false);
        if (engine::ui::TweenScale* grow = object.getComponent<engine::ui::TweenScale>()) {
            grow->setEnabled(false);
            grow->setEnabled(true);
            grow->ResetToBeginning();
        }
        object.setActive(true);
        // Speed 0 holds the arrow in front of the archer until MobShot fires it again.
        monsterstate::Fire(*arrow, me + Vector3(0.0f, 1.0f, 0.0f) + e * 1.3f, Quaternion::LookRotation(e), e, *m_KrAction, 0.0f);
    }
}
