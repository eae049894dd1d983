/*
 * Flies a projectile and decides what it strikes. A scene block configures the component, Start
 * builds the state machine for its kind, and SetStartPosition re-arms the same object for each
 * firing, so that call has to come before the flight steps. SetDirctionMovePosition computes one
 * step (homing, arc or straight) and hands it to SetPosition, which tests bodies, then the ground,
 * then walls, and reports contacts through the collision callbacks. The hit set, the rebound and
 * pass-through counters and the firing number carry state between steps and are renewed per
 * firing.
 */
#include "combat/actions/WeaponActor.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "combat/actions/EffectSoundRule.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponAction.h"
#include "combat/actions/WeaponRuntime.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceJson.h"
#include "engine/core/World.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/TweenRotation.h"
#include "framework/GameLayers.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

// Reuses a WeaponActor already on the object, so absent keys keep that component's current values.
// An unknown kind or an unreadable curve reports an error and fails the block, with the fields
// read before it already written.
bool readWeaponActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    WeaponActor* shot = object.getComponent<WeaponActor>();
    if (shot == nullptr) {
        shot = &object.addComponent<WeaponActor>();
    }
    if (const engine::SourceJson* at = input.find("m_eWeapon")) {
        const std::string kind = input.text("m_eWeapon");
        if (const std::optional<eWeapon> value = EnumFromName<eWeapon>(kind)) {
            shot->m_eWeapon = *value;
        } else {
            input.error(*at, "unknown projectile kind \"" + kind + "\"");
            return false;
        }
    }
    shot->m_bEnemy = input.flag("m_bEnemy", shot->m_bEnemy);
    if (const engine::SourceJson* curve = input.find("m_AniCurve")) {
        std::string why;
        auto parsed = engine::AnimationCurve::FromJson(nlohmann::json(curve->toJson()), &why);
        if (!parsed) {
            input.error(*curve, "\"m_AniCurve\": " + why);
            return false;
        }
        shot->m_AniCurve = std::move(*parsed);
    }
    // A key that yields no object leaves the field as it was instead of clearing it.
    const auto child = [&input](const char* key, engine::Ref<engine::SceneObject>& field) {
        if (engine::SceneObject* found = input.object(key)) {
            field = found;
        }
    };
    child("m_goImpactEffect", shot->m_goImpactEffect);
    child("m_goFire", shot->m_goFire);
    child("m_goIce", shot->m_goIce);
    child("m_goPoison", shot->m_goPoison);
    child("m_goSound", shot->m_goSound);
    if (!shot->m_ani) {
        shot->m_ani = object.getComponent<engine::ClipPlayer>();
    }
    return true;
}

const engine::SceneBlockRegistration weaponBlock("WeaponActor", &readWeaponActor);

/// Tags that never stop a projectile.
bool PassableTag(const std::string& tag)
{
    return tag == "ThrowObjectPass" || tag == "NextMap" || tag == "NextPortal" || tag == "Open" || tag == "Close";
}

/// Tags a hero's start-in-wall test skips.
bool StartPassTag(const std::string& tag)
{
    return tag == "ThrowObjectPass" || tag == "Open" || tag == "Close";
}

// An actor without a machine counts as not dying, so callers need no null check of their own.
bool InDie(Actor& actor)
{
    const KrAction* machine = actor.GetAction();
    return machine != nullptr && machine->IsState(eAction::Die);
}

/// The key of a body in the hit set: monsters by sequence id, heroes apart from them by hero id.
int HitKey(const Actor& actor)
{
    const PCActor* hero = dynamic_cast<const PCActor*>(&actor);
    // Hero index 0 becomes -1 and index 3 becomes -4, so hero keys stay negative and cannot meet a
    // monster's non-negative sequence id in the same set.
    return hero != nullptr ? -1 - hero->m_iPcIndex : actor.m_iSeqID;
}

bool ActiveChild(const engine::Ref<engine::SceneObject>& child)
{
    const engine::SceneObject* object = child.get();
    return object != nullptr && object->activeSelf();
}

PCActor* MainHero(bool bEnemy)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetMainPcActor(bEnemy) : nullptr;
}

}  // namespace

// A machine held directly takes precedence over the owner actor's current one. SetStartPosition
// clears the held one, so after a firing the machine is looked up through m_pCrateOwner and is
// null once that actor is gone.
KrAction* WeaponActor::OwnerMachine() const
{
    if (m_pCrateOwerAction) {
        return m_pCrateOwerAction.get();
    }
    Actor* owner = m_pCrateOwner.get();
    return owner != nullptr ? owner->GetAction() : nullptr;
}

bool WeaponActor::IsMonsterShot() const
{
    const KrAction* machine = OwnerMachine();
    return machine != nullptr && machine->IsMonsterMachine();
}

// Yields 0 for a hero's shot or when the monster is gone; hero shots carry their attack in
// m_iAttack instead.
double WeaponActor::GetMobAttack() const
{
    Actor* monster = IsMonsterShot() ? GetMobActor() : nullptr;
    return monster != nullptr ? WeaponRuntime::MonsterAttack(*monster) : 0.0;
}

// A sideways offset that serves as the aim of a homing shot without a target. The zero vector
// means the kind has no drift, and the caller then aims at the main hero. The tornado's side is
// drawn once per firing, so it does not flip between steps.
engine::Vector3 WeaponActor::IsXMove() const
{
    switch (m_eWeapon) {
    case eWeapon::IceTornado: return transform().right() * (bRight ? 10.0f : -10.0f);
    case eWeapon::Poison2: return transform().right() * 10.0f;
    default: return engine::Vector3::zero();
    }
}

void WeaponActor::Start()
{
    m_pPCActor = MainHero(m_bEnemy);
    // A machine that already exists is kept. If SetStartPosition ran earlier it found no machine
    // to switch, so the state is entered for the first time at the end of this method.
    if (m_cAction) {
        return;
    }
    std::shared_ptr<WeaponAction> machine = WeaponRuntime::MakeMachine(m_eWeapon);
    if (!machine) {
        return;
    }
    m_cAction = machine;
    machine->WeaponInit(m_ani.get(), this);
    machine->ChangeToState(eAction::ArrowAttck, 0.2f);
}

void WeaponActor::SetStartPosition(engine::Vector3 vPos, engine::Quaternion qRotate, engine::Vector3 vDirection,
                                   KrAction& krAction, float fSpeed, engine::Transform* trParent, bool bHomming,
                                   Actor* pTargetEnemy, int iReboundCount, int iReboundWallCount, int iPassThroughShot,
                                   double iAttack, float fHomming, bool bNotNackBack, bool bHommingAdd)
{
    // Delayed steps remember this number. If firing 4 schedules a switch-off and the object is
    // fired again before it is due, the number is 5 by then and the old step does nothing.
    ++m_iFireGeneration;
    if (engine::SceneObject* sound = m_goSound.get(); sound != nullptr && EffectSoundsOn()) {
        // Switching off first makes the activation a real change even when the sound object is
        // still on from the previous firing.
        sound->setActive(false);
        sound->setActive(true);
    }
    m_bHommingAdd = bHomming && bHommingAdd;
    m_pPCActor = MainHero(m_bEnemy);
    m_bDelCheck = true;
    m_bNotNackBack = bNotNackBack;
    // An element left on by the previous firing would be reported as bFire or bIce with this
    // firing's hits.
    for (engine::SceneObject* element : {m_goFire.get(), m_goIce.get()}) {
        if (element != nullptr) {
            element->setActive(false);
        }
    }
    // The homing angle and target take effect only with homing.
    m_fHomming = bHomming ? fHomming : 0.0f;
    m_iAttack = iAttack;
    m_dicCollsionMob.clear();
    // The maximum is kept beside the running count because SetPosition derives a hit's ordinal
    // from their difference.
    m_iPassThroughShot = m_iMaxPassThroughShot = iPassThroughShot;
    m_iReboundWallCount = iReboundWallCount;
    m_iMaxReboundCount = m_iReboundCount = iReboundCount;
    m_pTargetEnemy = bHomming ? engine::Ref<Actor>(pTargetEnemy) : engine::Ref<Actor>();
    m_trParent = trParent != nullptr ? &trParent->gameObject() : nullptr;
    m_bHomming = bHomming;
    m_bOneCollsionCheck = true;
    iWallReBound = 0;
    if (trParent != nullptr) {
        transform().setParent(trParent);
    }
    m_pCrateOwerAction.reset();
    m_pCrateOwner = krAction.m_pActor;
    m_fSpeed = fSpeed;
    bRight = VoUtil::RandomTrue(0.5f);
    // Scales the speed stored just above, so the factor applies once per firing and does not build
    // up when the object is reused.
    if (krAction.IsMonsterMachine()) {
        if (const Actor* monster = krAction.m_MobActor.get()) {
            m_fSpeed *= monster->ThrowSpeedFactor();
        }
    }
    m_vDirection = vDirection;
    transform().setRotation(qRotate);
    transform().setPosition(vPos);
    m_bScale = false;
    if (m_cAction) {
        m_cAction->ChangeToState(eAction::ArrowAttck, 0.2f);
    }
    if (engine::ui::TweenRotation* spin = gameObject().getComponent<engine::ui::TweenRotation>()) {
        spin->setEnabled(true);
    }
    // The object has just jumped to its new start; without the clear the trail would stretch there
    // from where the last flight ended.
    if (engine::TrailRenderer* trail = gameObject().getComponent<engine::TrailRenderer>()) {
        trail->clear();
    }
    // Catches a hero who fires with the weapon already inside a wall: the ray runs from the hero's
    // position to the launch bone, and only its first hit is judged. An InCollider hit counts for
    // ArrowSkill alone, matching the wall test in SetPosition.
    if (PCActor* hero = krAction.m_PCActor.get()) {
        const std::vector<engine::PhysicsHit> hits =
            Single::Physics()->CheckRayAllCollision(hero->GetPosition(false), hero->GetCrateBone(false).position(), false, false);
        if (!hits.empty()) {
            const engine::PhysicsHit& first = hits.front();
            if ((first.layer != GameLayers::InCollider || m_eWeapon == eWeapon::ArrowSkill) && !StartPassTag(first.tag) &&
                m_actionCollision) {
                m_actionCollision(first);
            }
        }
    }
    if (m_eWeapon == eWeapon::FlamethrowerPointyRed2) {
        transform().setLocalScale(engine::Vector3::one());
    }
}

void WeaponActor::SetFlyTime(float fFlyTime, float fStartYPos, float fMaxY)
{
    m_fFlyTime = fFlyTime;
    m_fStartYPos = fStartYPos;
    m_fMaxY = fMaxY;
    m_fAccumFlyTime = 0.0f;
}

// Schedules the switch-off after fTime and, separately, the clearing of m_bOneCollsionCheck after
// fNotCollsion. Exactly -1 means the flag is not cleared by time.
void WeaponActor::WaitTimeOff(float fTime, float fNotCollsion)
{
    ActiveOffLater(fTime);
    if (fNotCollsion == -1.0f) {
        return;
    }
    OnThisFiring(fNotCollsion, [](WeaponActor& shot) { shot.m_bOneCollsionCheck = false; });
}

void WeaponActor::ActiveOffLater(float fTime)
{
    OnThisFiring(fTime, [](WeaponActor& shot) { shot.gameObject().setActive(false); });
}

// Runs a step later only if the shot still exists and has not been fired again meanwhile. Without
// a scheduler the step is dropped, so a shot relying on ActiveOffLater then stays on until
// something else ends it.
void WeaponActor::OnThisFiring(float fTime, engine::Action<WeaponActor&> step)
{
    VoCoroutineSGT* scheduler = Single::Coroutine();
    if (scheduler == nullptr) {
        return;
    }
    const engine::Ref<WeaponActor> self(this);
    const int firing = m_iFireGeneration;
    scheduler->WaitTime(engine::Action<>([self, firing, step] {
                            WeaponActor* shot = self.get();
                            if (shot != nullptr && shot->m_iFireGeneration == firing) {
                                step(*shot);
                            }
                        }),
                        fTime);
}

void WeaponActor::SetDirctionMovePosition(float fSpeedRatio, float fHommingRatio)
{
    // The hit test reads the owner machine and the main hero; without them (a party that left the
    // field) the shot ends.
    if (OwnerMachine() == nullptr || !m_pPCActor) {
        gameObject().setActive(false);
        return;
    }
    const float speed = m_fSpeed * fSpeedRatio;
    const float step = world().clock().fixedDeltaTime();
    if (m_bHomming) {
        Actor* target = m_pTargetEnemy.get();
        // A monster's shot keeps homing without a target, since it can fall back on drift or the
        // main hero. A hero's shot loses homing for the rest of this firing once its target is
        // gone, inactive or dying, and flies on along its last direction from this same step.
        const bool keep = IsMonsterShot() ||
                          (target != nullptr && target->gameObject().activeInHierarchy() && !InDie(*target));
        if (!keep) {
            m_bHomming = false;
        }
    }
    if (m_bHomming) {
        const Actor* target = m_pTargetEnemy.get();
        const engine::Vector3 here = transform().position();
        float turn = m_fHomming * fHommingRatio;
        // Within 3.5 units of the target the turn grows by 0.1, after the ratio has been applied,
        // so fHommingRatio does not scale this bonus.
        if (m_bHommingAdd && target != nullptr && engine::Vector3::Distance(here, target->GetPosition(false)) < 3.5f) {
            turn += 0.1f;
        }
        engine::Vector3 aim;
        if (target != nullptr) {
            aim = target->GetPosition(false);
        } else if (const engine::Vector3 drift = IsXMove(); drift.sqrMagnitude() > 0.0f) {
            aim = here + drift;
        } else {
            aim = m_pPCActor->GetPosition(false);
        }
        // Aiming at the shot's own height keeps differences in height between shot and target out
        // of the steering.
        aim.y = here.y;
        // The guidance works on a copy of the position. Only the difference goes to SetPosition,
        // so a homing step passes the same body, ground and wall tests as a straight one.
        engine::Vector3 position = here;
        Single::Physics()->GuidedMissile(position, m_vDirection, aim, turn, speed, engine::Vector3::zero(), false, true);
        SetPosition(position - here);
        // Read after SetPosition, because a hit or a wall bounce in there may have replaced
        // m_vDirection; the shot then faces its new course at once.
        engine::Quaternion look = engine::Quaternion::LookRotation(m_vDirection);
        if (m_eWeapon == eWeapon::Arrow || m_eWeapon == eWeapon::Spear) {
            look = look * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
        }
        transform().setRotation(look);
        return;
    }
    if (IsParabola()) {
        m_fAccumFlyTime += step;
        if (m_fAccumFlyTime > m_fFlyTime) {
            // A shot that has not landed by then starts its arc again.
            m_fAccumFlyTime = 0.0f;
        }
        // The height is written after this call, so the ground test inside it works from the
        // height the previous step left, plus any vertical part of the direction.
        SetPosition(m_vDirection * (speed * step));
        const float t = m_fFlyTime > 0.0f ? m_fAccumFlyTime / m_fFlyTime : 0.0f;
        engine::Vector3 at = transform().position();
        // m_fMaxY is a multiplier added to the start height, not an absolute ceiling: with a start
        // of 1, m_fMaxY of 4 and a curve value of 0.5 the shot is at height 3.
        at.y = m_fStartYPos + m_fMaxY * m_AniCurve.Evaluate(t);
        transform().setPosition(at);
        return;
    }
    SetPosition(m_vDirection * (speed * step));
}

// Takes an offset, not a position, and may leave the shot where it is: a new hit by a hero's shot,
// a landing or a wall can end the step before the move. Body hits come first, so a target standing
// before a wall is struck before the wall is considered.
void WeaponActor::SetPosition(engine::Vector3 vPos)
{
    KrAction* owner = OwnerMachine();
    PCActor* mainHero = m_pPCActor.get();
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (owner == nullptr || mainHero == nullptr || driver == nullptr) {
        gameObject().setActive(false);
        return;
    }
    const engine::Vector3 current = transform().position();
    const engine::Vector3 next = current + vPos;
    if (m_bDelCheck && engine::Vector3::Distance(current, mainHero->GetPosition(false)) > 150.0f) {
        gameObject().setActive(false);
    }
    const VoPhysicsSGT* physics = Single::Physics();
    const bool monsterShot = owner->IsMonsterMachine();
    if (!monsterShot) {
        const Actor* shooter = owner->m_pActor.get();
        // The shooter's side decides who counts as an enemy; the shot's own flag stands in once
        // the shooter is gone.
        const bool side = shooter != nullptr ? shooter->m_bEnemy : m_bEnemy;
        Actor* candidate = VoUtil::GetEnemyActor(side, next, {}, GetSize(), true);
        if (candidate != nullptr) {
            bool clear = true;
            for (const engine::PhysicsHit& hit : physics->CheckRayAllInCollision(current, candidate->GetPosition(false))) {
                clear = false;
                if (PassableTag(hit.tag)) {
                    clear = true;
                    break;
                }
            }
            if (clear) {
                // A dead body, or one already struck since the set was last cleared, is flown
                // through; otherwise the shot would hit it again on every step it overlaps.
                if (candidate->m_bDie || InDie(*candidate) || m_dicCollsionMob.count(HitKey(*candidate)) != 0) {
                    transform().setPosition(next);
                    return;
                }
                // Recorded before the search for the next target, which is handed this set, and
                // before the callback runs.
                m_dicCollsionMob[HitKey(*candidate)] = candidate;
                bool bRebound = m_iReboundCount > 0;
                if (m_iReboundCount >= 1) {
                    // The next target is sought within 6 units of the shot. Finding none cancels
                    // the rebound, unless a remaining pass-through sets bRebound again below.
                    if (Actor* retarget = VoUtil::GetEnemyActor(side, current, m_dicCollsionMob, 6.0f, false)) {
                        m_pTargetEnemy = retarget;
                        m_vDirection = VoMath::GetDirection(current, retarget->GetPosition(false), true);
                        transform().setRotation(engine::Quaternion::LookRotation(m_vDirection) *
                                                engine::Quaternion::Euler(GetPcWeaponRotate(), 0.0f, 0.0f));
                    } else {
                        bRebound = false;
                    }
                }
                int iRebound = 0;
                if (m_iPassThroughShot >= 1) {
                    bRebound = true;
                    // The ordinal of the hit, counted from 0. With 2 pass-throughs and no
                    // rebounds, the first two hits report 0 and 1; m_iReboundCount has meanwhile
                    // dropped to -2, so the third takes the other branch and reports 0 - (-2) = 2
                    // with bRebound false.
                    iRebound = m_iMaxPassThroughShot - m_iPassThroughShot;
                    m_iPassThroughShot -= 1;
                } else {
                    iRebound = m_iMaxReboundCount - m_iReboundCount;
                }
                MonsterCollsionInfo info;
                info.hit = candidate;
                info.iRebound = iRebound;
                info.bRebound = bRebound;
                info.iWallReBound = iWallReBound;
                info.m_iAttack = m_iAttack;
                info.bFire = ActiveChild(m_goFire);
                info.bIce = ActiveChild(m_goIce);
                info.bPoison = ActiveChild(m_goPoison);
                if (m_actionMonsterCollision) {
                    m_actionMonsterCollision(info);
                }
                // Lowered after the callback, so the handler still sees the count from before this
                // hit, whereas m_iPassThroughShot is already lowered. The shot stays in place for
                // this step and passes through the recorded body on the next.
                m_iReboundCount -= 1;
                return;
            }
        }
    } else if (!IsInCollsionPass()) {
        const bool hasMonster = GetMobActor() != nullptr;
        // Unlike a hero's shot, a monster's can strike several heroes in one step and then goes on
        // to the ground and wall tests. Kinds with IsInCollsionPass skip this and deal their
        // damage on landing.
        for (PCActor* hero : driver->HeroBodies(false)) {
            if (!hero->gameObject().activeInHierarchy() || InDie(*hero) ||
                VoMath::VectorLen(next, hero->GetPosition(false), true) > CollsionLen() ||
                m_dicCollsionMob.count(HitKey(*hero)) != 0) {
                continue;
            }
            m_dicCollsionMob[HitKey(*hero)] = hero;
            m_bOneCollsionCheck = false;
            // Lowered before it is reported: with one pass-through the first hero leaves 0 and the
            // callback gets true, the second leaves -1 and it gets false.
            m_iPassThroughShot -= 1;
            if (hasMonster && m_actionPcCollision) {
                m_actionPcCollision(GetMobAttack(), true, m_iPassThroughShot >= 0, hero);
            }
        }
    }

    // The ground: the player's main hero's height.
    const PCActor* ground = driver->GetMainPcActor(false);
    if (ground != nullptr && next.y <= ground->GetPosition(false).y) {
        engine::PhysicsHit landing;
        // Only the point is filled in, so a handler can't rely on a collider, tag or normal for a
        // landing.
        landing.point = engine::Vector3(next.x, 0.0f, next.z);
        if (m_actionCollision) {
            m_actionCollision(landing);
        }
        if (monsterShot && IsInCollsionPass() && GetMobActor() != nullptr && m_actionPcCollision) {
            // Each living, active hero within reach of the landing point is struck, without
            // consulting the hit set, which the flight branch does not fill for these kinds.
            for (PCActor* hero : driver->HeroBodies(false)) {
                if (hero->gameObject().activeInHierarchy() && !InDie(*hero) &&
                    VoMath::VectorLen(landing.point, hero->GetPosition(false), true) <= CollsionLen()) {
                    m_actionPcCollision(GetMobAttack(), false, false, hero);
                }
            }
        }
        return;
    }

    if (IsCollsionPass()) {
        transform().setPosition(next);
        return;
    }
    const std::vector<engine::PhysicsHit> hits = physics->CheckRayAllCollision(current, next, IsInCollsionPass(), false);
    if (hits.empty()) {
        transform().setPosition(next);
        return;
    }
    // The ray service lists hits nearest first, so the blocking hit is the nearest that is not passable.
    const engine::PhysicsHit* blocking = &hits.front();
    for (const engine::PhysicsHit& hit : hits) {
        if (!PassableTag(hit.tag)) {
            blocking = &hit;
            break;
        }
    }
    bool passed = false;
    if (blocking->layer == GameLayers::InCollider && m_eWeapon != eWeapon::ArrowSkill) {
        m_bDelCheck = true;
        passed = true;
    }
    if (m_eWeapon == eWeapon::IceTornado) {
        // Starts the shrinking that FixedUpdate carries out until the object switches off.
        m_bScale = true;
        const engine::Vector3 normal = blocking->normal;
        // Removes the part of the step that runs into the wall. A step of (1, 0, 1) against a
        // normal of (-1, 0, 0) gives a dot product of 1 and a slide of (0, 0, 1). The tornado
        // moves only if that way is free as well.
        const engine::Vector3 slide = vPos + normal * engine::Vector3::Dot(vPos * -1.0f, normal);
        engine::PhysicsHit wall;
        if (!physics->CheckPlayerCollision(current, current + slide, 0.1f, wall, false)) {
            transform().setPosition(current + slide);
        }
        return;
    }
    if (passed || PassableTag(blocking->tag)) {
        transform().setPosition(next);
        return;
    }
    const engine::PhysicsHit wall = *blocking;
    // After a wall contact bodies struck earlier may be hit again, which lets a bouncing shot
    // strike the same target on its way back.
    m_dicCollsionMob.clear();
    if (m_iReboundWallCount <= 0) {
        // The shards start from this shot's position, so they are spawned before the handler gets
        // to act on the shot.
        CheckCollsionCrateObject();
        if (m_actionCollision) {
            m_actionCollision(wall);
        }
    } else {
        engine::PhysicsHit guide;
        engine::Vector3 guideForward;
        Actor* monster = monsterShot ? GetMobActor() : nullptr;
        // A guide laser that has not met a wall yet holds no hit: the shot then reflects where it is.
        if (monster != nullptr && WeaponRuntime::FindGuideLine(*monster, iWallReBound, guide, guideForward) &&
            guide.collider) {
            transform().setPosition(guide.point);
            m_vDirection = engine::Vector3::Reflect(guideForward, guide.normal);
        } else {
            // Travelling along (1, 0, 0) into a normal of (-1, 0, 0) turns the direction into (-1,
            // 0, 0).
            m_vDirection = engine::Vector3::Reflect(m_vDirection, wall.normal);
            transform().setPosition(wall.point);
        }
        transform().setRotation(engine::Quaternion::LookRotation(m_vDirection) *
                                engine::Quaternion::Euler(GetPcWeaponRotate(), 0.0f, 0.0f));
    }
    // Other kinds leave this count unchanged here, so their guide lookup and hit reports keep the
    // number they had.
    if (m_eWeapon == eWeapon::Arrow || m_eWeapon == eWeapon::ArrowSkill || m_eWeapon == eWeapon::ProArrow) {
        iWallReBound += 1;
    }
    m_iReboundWallCount -= 1;
}

// Splits a shield that struck a wall into three shards fanned toward the main hero, provided its
// monster still exists and is not dying. The shards are of kinds the first test rejects, so they
// do not split again.
void WeaponActor::CheckCollsionCrateObject()
{
    if (m_eWeapon != eWeapon::Shield && m_eWeapon != eWeapon::ShieldBoss) {
        return;
    }
    KrAction* owner = OwnerMachine();
    PCActor* hero = m_pPCActor.get();
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (owner == nullptr || owner->m_MobActor.get() == nullptr || owner->IsState(eAction::Die) || hero == nullptr ||
        pools == nullptr) {
        return;
    }
    const engine::Vector3 here = transform().position();
    const engine::Vector3 toward = VoMath::GetDirection(here, hero->GetPosition(false), true);
    const eWeapon shard = m_eWeapon == eWeapon::ShieldBoss ? eWeapon::ShieldBoss2 : eWeapon::Shield2;
    for (const float angle : {-35.0f, 0.0f, 35.0f}) {
        const engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * toward;
        engine::SceneObject* object = pools->CrateLineObject(shard, false);
        WeaponActor* piece = object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
        // A pool that yields nothing costs only this shard; the remaining angles are still tried.
        if (piece == nullptr) {
            continue;
        }
        engine::Vector3 from = here + direction * 0.5f;
        from.y = 0.5f;
        // The attack of 0 is not the shard's damage: a monster's shot takes that from its owner
        // through GetMobAttack. The 20 has no effect either, because homing is off and
        // SetStartPosition then stores 0.
        piece->SetStartPosition(from, engine::Quaternion::LookRotation(direction), direction, *owner, 4.5f, nullptr, false,
                                nullptr, 0, 0, 0, 0.0, 20.0f, false, false);
    }
}

void WeaponActor::FixedUpdate()
{
    if (m_cAction) {
        m_cAction->FixedUpdate();
    }
    if (!m_bScale) {
        return;
    }
    // Shrinks by a fifth per fixed step: from 0.5 the x scale falls to 0.02 or less on the 15th
    // step.
    transform().setLocalScale(transform().localScale() * 0.8f);
    if (transform().localScale().x <= 0.02f) {
        // SetStartPosition restores the scale for one other kind only, so the size for the next
        // firing has to be put back here.
        transform().setLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
        gameObject().setActive(false);
        m_bScale = false;
    }
}
