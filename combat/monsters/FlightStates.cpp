/*
 * Moves flying monsters through three states on the physics step: a circling climb, a series of
 * straight passes and a dive. OnEnter resets the timers, OnFixedUpdate counts them and moves the
 * body, and each state ends by asking its machine for another: the climb for the one it was given,
 * the passes for ComeBackFly, the dive for Collapse. The climb and the passes each own a
 * ChildDragons, which the dragon boss uses to send its children out on staggered timers. Those
 * timers and the whoosh can fire after the state has ended, so their callbacks check what they
 * hold before using it.
 */
#include "combat/monsters/FlightStates.h"

#include <memory>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

using engine::Quaternion;
using engine::Vector3;
using monsterstate::Mob;

namespace {

constexpr const char* Whoosh = "Sound/Monster/BoneDragon_Whoosh_1";
constexpr float WhooshEvery = 1.8f;
constexpr float CircleReach = 10.0f;
constexpr float CircleSpeed = 10.0f;
constexpr float PassSpeed = 80.0f;
// Wait at the start point before a pass or a dive begins to move.
constexpr float HoverSeconds = 0.5f;
constexpr float DiveFrom = 40.0f;
// Height at which a dive counts as landed.
constexpr float DiveFloor = 0.25f;

struct StartPoint {
    Vector3 at;
    float heading;
};

// Each start is paired with the heading that leads across the field: the seventh, at x -16.84 and
// z -17.32 with heading 31, flies toward about (0.52, 0.86) in x and z. The y of 0.3 holds during
// the hover; once the pass moves, fY replaces it.
const StartPoint GroundLayout[10] = {
    {{0.0f, 0.3f, -25.13f}, 0.0f},     {{-2.86f, 0.3f, -25.13f}, 0.0f},  {{2.86f, 0.3f, -25.13f}, 0.0f},
    {{0.0f, 0.3f, 32.01f}, 180.0f},    {{-2.86f, 0.3f, 32.01f}, 180.0f}, {{2.86f, 0.3f, 32.01f}, 180.0f},
    {{-16.84f, 0.3f, -17.32f}, 31.0f}, {{18.2f, 0.3f, 41.0f}, -149.0f},  {{-17.2f, 0.3f, 38.18f}, 149.0f},
    {{20.67f, 0.3f, -24.84f}, -31.0f},
};
const StartPoint RaisedLayout[10] = {
    {{0.0f, 0.3f, -50.0f}, 0.0f},      {{-2.86f, 0.3f, -50.0f}, 0.0f},    {{2.86f, 0.3f, -50.0f}, 0.0f},
    {{0.0f, 0.3f, 20.0f}, 180.0f},     {{-2.86f, 0.3f, 20.0f}, 180.0f},   {{2.86f, 0.3f, 20.0f}, 180.0f},
    {{-10.9f, 0.3f, 14.59f}, 150.0f},  {{10.9f, 0.3f, 14.59f}, 210.0f},   {{20.86f, 0.3f, -48.59f}, 330.0f},
    {{-20.86f, 0.3f, -48.59f}, 30.0f},
};

// Accepts null, so callers can hand over the result of Mob unchecked.
bool IsDragonBoss(const MonsterActor* monster)
{
    return monster != nullptr && monster->m_eMonster == eMonster::BoneDragonBoss;
}

}  // namespace

// ------------------------------------------------------------------------------ ChildDragons

void ChildDragons::Launch()
{
    // The search takes active children, so the list is kept once filled. Children that have been
    // switched off since then can still be launched again.
    if (listmob.empty()) {
        if (engine::SceneObject* root = engine::World::current().find("DragonChilden")) {
            for (MonsterActor* child : root->getComponentsInChildren<MonsterActor>(false)) {
                listmob.emplace_back(child);
            }
        }
    }
    // The callbacks share one counter and each takes the next index. Their delays rise with i, so
    // the callback due at 1.4 s takes child 2. They hold their own copy of the list and do not
    // depend on this struct still existing; a child that is gone reads as null and is skipped.
    const auto counter = std::make_shared<std::size_t>(0);
    const std::vector<engine::Ref<MonsterActor>> mobs = listmob;
    for (std::size_t i = 0; i < mobs.size(); ++i) {
        Single::Coroutine()->WaitTime(engine::Action<>([mobs, counter] {
                                          const std::size_t n = (*counter)++;
                                          MonsterActor* child = n < mobs.size() ? mobs[n].get() : nullptr;
                                          if (child == nullptr) {
                                              return;
                                          }
                                          child->gameObject().setActive(true);
                                          if (KrAction* machine = child->GetAction()) {
                                              machine->ChangeToState(eAction::FlyAttack, 0.2f);
                                          }
                                      }),
                                      1.0f + 0.2f * static_cast<float>(i), false);
    }
}

// ------------------------------------------------------------------------------ UpMoveAction

UpMoveAction::UpMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction _eNextAction,
                           float fNextAction, float fAniSpeed)
    : LocalAction(eStateID, std::move(strAnimName), krAction), fMaxNextAction(fNextAction), eNextAction(_eNextAction)
{
    m_fTimeScale = fAniSpeed;
    m_AC = engine::AudioClip::Find(engine::World::current(), Whoosh);
    Init();
}

void UpMoveAction::OnEnter(eAction eStateID, int iFrame)
{
    fAccumNextAction = fMaxNextAction;
    // Must be set before Sound runs, since Sound reads it to decide whether to schedule the next
    // whoosh.
    bVisible = true;
    LocalAction::OnEnter(eStateID, iFrame);
    Sound();
    if (IsDragonBoss(Mob(*m_KrAction))) {
        children.Launch();
    }
}

void UpMoveAction::Sound()
{
    Actor* owner = m_KrAction->m_pActor.get();
    if (owner == nullptr) {
        return;
    }
    owner->world().system<engine::ui::UiSystem>().sound().play(m_AC, 1.0f, 1.0f);
    // OnExit clears bVisible. A call already pending at that moment plays once more and then ends
    // the chain here.
    if (!bVisible) {
        return;
    }
    // The state lives in its monster's machine: play again only while that machine still holds it.
    const engine::Ref<Actor> body(owner);
    const eAction id = m_eStateID;
    UpMoveAction* self = this;
    Single::Coroutine()->WaitTime(engine::Action<>([body, id, self] {
                                      Actor* monster = body.get();
                                      KrAction* machine = monster != nullptr ? monster->GetAction() : nullptr;
                                      // The raw pointer is compared with what the machine holds
                                      // before it is followed, so a destroyed state is not
                                      // touched.
                                      if (machine != nullptr && machine->GetStateInfo(id) == self) {
                                          self->Sound();
                                      }
                                  }),
                                  WhooshEvery, false);
}

void UpMoveAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    fAccumNextAction -= monsterstate::StepTime();
    if (fAccumNextAction < 0.0f) {
        m_KrAction->ChangeToState(eNextAction, 0.2f);
        return;
    }
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    // The target is taken anew each step, 10 units to the monster's right, so the path keeps
    // bending instead of reaching a fixed point. GuidedMissile moves the copy, and the difference
    // from the old position goes to SetPosition as this step's displacement.
    const Vector3 p = monster->GetPosition(false);
    Vector3 moved = p;
    Vector3 d = monster->transform().forward();
    Single::Physics()->GuidedMissile(moved, d, p + monster->transform().right() * CircleReach, 1.0f, CircleSpeed, Vector3{},
                                     false, true);
    monster->SetPosition(moved - p, true, false, 0.1f);
}

void UpMoveAction::OnExit(eAction eStateID, int iFrame)
{
    bVisible = false;
    LocalAction::OnExit(eStateID, iFrame);
}

// ------------------------------------------------------------------------------ FlyAttackAction

FlyAttackAction::FlyAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction /*eNextAction*/,
                                 float fNextAction, float fAniSpeed, int _iCount, float _fY)
    : LocalAction(eStateID, std::move(strAnimName), krAction), fMaxNextAction(fNextAction), fY(_fY), iMaxCount(_iCount)
{
    m_fTimeScale = fAniSpeed;
    // Points and headings are filled in the same order, so one iIndex serves both lists.
    for (const StartPoint& start : _fY == 0.0f ? GroundLayout : RaisedLayout) {
        listStartPoint.push_back(start.at);
        llistStartAngle.push_back(start.heading);
    }
    Init();
}

void FlyAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    bOneAttack = true;
    pPCActor = monsterstate::MainHero();
    fAccumNextAction = fMaxNextAction;
    fMoveDelayTime = HoverSeconds;
    // Set here and not in BeginPass, which runs again for each pass and would otherwise restart
    // the count.
    iCount = iMaxCount;
    LocalAction::OnEnter(eStateID, iFrame);
    BeginPass();
}

// Rearms the hit, restarts both timers, puts the monster at a random start and lays the warning
// beam along the coming path. The beam stays on through the hover and the flight until EndPass
// hides it.
void FlyAttackAction::BeginPass()
{
    bOneAttack = true;
    fAccumNextAction = fMaxNextAction;
    fMoveDelayTime = HoverSeconds;
    iIndex = VoUtil::RandomRange(0, static_cast<int>(listStartPoint.size()) - 1);
    const Vector3 at = listStartPoint[static_cast<std::size_t>(iIndex)];
    if (MonsterActor* monster = Mob(*m_KrAction)) {
        monster->transform().setPosition(at);
    }
    // The beam object is made once and reused by later passes; it is made again if it no longer
    // exists.
    if (goEffect.get() == nullptr) {
        goEffect = engine::Ref<engine::SceneObject>(engine::World::current().instantiate("Effect/EffectLaserbeam"));
    }
    if (engine::SceneObject* warning = goEffect.get()) {
        const Vector3 heading = monsterstate::Turn(Vector3::forward(), llistStartAngle[static_cast<std::size_t>(iIndex)]);
        warning->transform().setPosition(at);
        warning->transform().setRotation(Quaternion::LookRotation(heading));
        warning->setActive(true);
    }
}

// Counts the finished pass, then leaves or starts another. With iMaxCount 4 the count goes 3, 2,
// 1, 0: the boss's children are launched after the second pass, and the state ends after the
// fourth. An iMaxCount of 0 or 1 still flies one pass.
void FlyAttackAction::EndPass()
{
    if (engine::SceneObject* warning = goEffect.get()) {
        warning->setActive(false);
    }
    if (--iCount <= 0) {
        m_KrAction->ChangeToState(eAction::ComeBackFly, 0.2f);
        return;
    }
    if (iCount % 2 == 0 && IsDragonBoss(Mob(*m_KrAction))) {
        children.Launch();
    }
    BeginPass();
}

void FlyAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    const float step = monsterstate::StepTime();
    fMoveDelayTime -= step;
    // The flight timer below does not run during the hover, so fMaxNextAction is flying time
    // alone: 1 s covers about 80 units.
    if (fMoveDelayTime >= 0.0f) {
        return;
    }
    fAccumNextAction -= step;
    if (fAccumNextAction < 0.0f) {
        EndPass();
        return;
    }
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    const Vector3 heading = monsterstate::Turn(Vector3::forward(), llistStartAngle[static_cast<std::size_t>(iIndex)]);
    monster->SetPosition(heading * (PassSpeed * step), true, false, 0.1f);
    // The height is forced to fY after the move, whatever height SetPosition left, so the pass
    // stays level.
    Vector3 at = monster->GetPosition(false);
    at.y = fY;
    monster->transform().setPosition(at);
    PCActor* hero = pPCActor.get();
    // The flag drops at the first hit and BeginPass raises it again, so a hero who stays within
    // reach is hit once per pass. Without a data row there is no reach to compare and no hit.
    if (bOneAttack && hero != nullptr && monster->m_MonsterData &&
        VoMath::VectorLen(at, hero->GetPosition(false), true) <= monster->m_MonsterData->CollsionSize) {
        bOneAttack = false;
        monsterstate::HitHero(hero, *monster);
    }
}

void FlyAttackAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
}

// ------------------------------------------------------------------------------ FlyDiveAttackAction

FlyDiveAttackAction::FlyDiveAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction /*eNextAction*/,
                                         float fNextAction, float fAniSpeed, float fLen, float fMoveSpeed)
    : LocalAction(eStateID, std::move(strAnimName), krAction), fMaxNextAction(fNextAction), m_fLen(fLen), m_fMoveSpeed(fMoveSpeed)
{
    m_fTimeScale = fAniSpeed;
    Init();
}

void FlyDiveAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    bOneAttack = true;
    pPCActor = monsterstate::MainHero();
    fAccumNextAction = fMaxNextAction;
    fMoveDelayTime = HoverSeconds;
    LocalAction::OnEnter(eStateID, iFrame);
    MonsterActor* monster = Mob(*m_KrAction);
    const PCActor* hero = pPCActor.get();
    if (monster == nullptr || hero == nullptr) {
        return;
    }
    // A BoneDragon aims 1 to 7 units away from the hero in a random direction; other kinds keep
    // the zero offset and aim straight at the hero.
    Vector3 offset;
    if (monster->m_eMonster == eMonster::BoneDragon) {
        offset = monsterstate::Turn(Vector3::forward(), static_cast<float>(VoUtil::RandomRange(0, 359))) *
                 VoUtil::RandomRange(1.0f, 7.0f);
    }
    const Vector3 aim = hero->GetPosition(false) + offset;
    // Picks a random direction around the hero and tilts it 45 degrees upward. For a level r, the
    // 40 units of DiveFrom put the start about 28.3 above the aim and 28.3 to the side.
    const Vector3 r = monsterstate::Turn(hero->transform().forward(), static_cast<float>(VoUtil::RandomRange(0, 359)));
    const Vector3 e = Quaternion::AngleAxis(-45.0f, Vector3::Cross(Vector3::up(), r)) * r;
    const Vector3 start = aim + e * DiveFrom;
    monster->transform().setPosition(start);
    // The direction is fixed on entry, so the dive does not follow a hero who moves away during
    // the hover.
    vDirection = (aim - start).normalized();
    // The ring marks the aim point from the start of the hover. A reach of 4 passes 2.3 as its
    // size.
    monsterstate::Effect("Effect/FireBallTargetRing3", Vector3(aim.x, 0.5f, aim.z), m_fLen * 2.3f * 0.25f, 1.0f);
}

void FlyDiveAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    const float step = monsterstate::StepTime();
    fAccumNextAction -= step;
    fMoveDelayTime -= step;
    if (fMoveDelayTime >= 0.0f) {
        return;
    }
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    monster->SetPosition(vDirection * (m_fMoveSpeed * step), true, false, 0.1f);
    Vector3 at = monster->GetPosition(false);
    // Reaching the floor is what ends the dive; no timer does. At m_fMoveSpeed 40, a dive at
    // ground level takes about 1 s after the hover.
    if (at.y > DiveFloor) {
        return;
    }
    // The body is set exactly on the floor height first, so the reach is measured from the landing
    // point and not from below it.
    at.y = DiveFloor;
    monster->transform().setPosition(at);
    PCActor* hero = pPCActor.get();
    // The hero is tested on landing and not along the way down, so flying past the hero does no
    // damage here.
    if (bOneAttack && hero != nullptr && VoMath::VectorLen(at, hero->GetPosition(false), true) <= m_fLen) {
        bOneAttack = false;
        monsterstate::HitHero(hero, *monster);
    }
    m_KrAction->ChangeToState(eAction::Collapse, 0.2f);
}

void FlyDiveAttackAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
}
