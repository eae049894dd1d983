// The skeleton kinds and the two data-driven forms.

#include "combat/kinds/SkeletonKinds.h"

#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"

using namespace kindrow;
using E = eAction;

namespace {

// Reads a number whichever way the data holds it: an int 3 comes back as 3.0. An index past the
// end, or an argument of another type such as a string, gives 0.
float ArgFloat(const std::vector<MonsterArg>& args, size_t i)
{
    if (i < args.size()) {
        if (const float* v = std::get_if<float>(&args[i])) {
            return *v;
        }
        if (const int* v = std::get_if<int>(&args[i])) {
            return static_cast<float>(*v);
        }
    }
    return 0.0f;
}

template <class T>
T ArgOf(const std::vector<MonsterArg>& args, size_t i)
{
    // Only the exact type matches, so unlike ArgFloat this does not convert between int and float.
    // A short list or another type gives the empty value of T: 0, an empty string or an empty
    // list.
    const T* v = i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
    return v != nullptr ? *v : T{};
}

/// The five spread angles of a boss's volley, and the one of any other shooter.
constexpr float BossSpread[] = {-45.0f, -22.5f, 0.0f, 22.5f, 45.0f};

}  // namespace

// -------------------------------------------------------------------------------------- SkeletonWarrior

SkeletonWarriorAction::SkeletonWarriorAction(std::string_view className, std::vector<MonsterArg> args)
    : KindAction(className, std::move(args)),
      m_fStart(ArgFloat(Args(), 0)),
      m_fEnd(ArgFloat(Args(), 1)),
      m_szAttack(ArgOf<std::string>(Args(), 2))
{
}

// --------------------------------------------------------------------------------------- SkeletonArcher

SkeletonArcherAction::SkeletonArcherAction(std::string_view className, std::vector<MonsterArg> args)
    : KindAction(className, std::move(args)),
      m_iAtttackTic(ArgOf<int>(Args(), 0)),
      m_szAttack(ArgOf<std::string>(Args(), 1)),
      m_eWeapon(VoUtil::StringToEnum<eWeapon>(ArgOf<MonsterWeapon>(Args(), 2).name)),
      m_fSpeed(ArgFloat(Args(), 3)),
      m_arrAttack(ArgOf<std::vector<int>>(Args(), 4))
{
}

void SkeletonArcherAction::BindCallback(std::string_view callback, ActionState& state)
{
    // The archer's row asks for this name. Other names, and a shot that BindShot declines, are
    // left to the base class.
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &SkeletonArcherAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void SkeletonArcherAction::GetThrowInfo(engine::Vector3 vTarget)
{
    MonsterActor* monster = Monster();
    // Checked before anything is changed, since the attack speed comes from the data.
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const float speed = static_cast<float>(monster->m_MonsterData->AttackSpeed);
    const bool boss = monster->m_bBoss;
    const engine::SceneObject* bone = monster->m_trArrowCrateBone.get();
    // A boss ignores its bone even if it has one and shoots from 0.7 above its position. Others
    // use the bone, and without one their bare position. The bone is read only in the branch where
    // it is known to exist.
    const engine::Vector3 from = boss || bone == nullptr ? monster->transform().position() + engine::Vector3(0.0f, boss ? 0.7f : 0.0f, 0.0f)
                                                         : bone->transform().position();
    // Lobbing depends on which monster shoots, not on the projectile, so another kind with the
    // same weapon fires straight.
    const bool lobbed = monster->m_eMonster == eMonster::Flower || monster->m_eMonster == eMonster::WinterFlower;
    const std::vector<float> angles = boss ? std::vector<float>(std::begin(BossSpread), std::end(BossSpread)) : std::vector<float>{0.0f};
    for (float angle : angles) {
        // The angle turns the shot about the vertical axis, so a boss's fan spreads sideways
        // around the line to the target, with the third shot going straight at it.
        const engine::Vector3 direction = engine::Quaternion::Euler(0.0f, angle, 0.0f) * GroundDirection(from, vTarget);
        // Overwritten for each angle, and before a shot is taken. After a boss's full volley it
        // therefore holds the direction turned by 45 degrees, not the one to the target.
        monster->vThrowDirection = direction;
        engine::Quaternion rotation = engine::Quaternion::LookRotation(direction);
        // The tornado gets a fixed rotation that drops the heading. The arrow keeps its heading
        // and is then tipped by 90 degrees about its own axis, which is why the extra turn stands
        // on the right of the product.
        if (m_eWeapon == eWeapon::BasicTornado) {
            rotation = engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
        } else if (m_eWeapon == eWeapon::Arrow_Lit) {
            rotation = rotation * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
        }
        // A lobbed shot from its own target point has no flight: the volley stops.
        const float flight = speed > 0.0f ? (vTarget - from).magnitude() / speed : 0.0f;
        // The flight does not depend on the angle, so this ends the volley at the first one,
        // before a shot has been taken that would then go unfired. A zero speed also gives no
        // flight and stops a lobbed volley. Distance 12 at speed 6 gives 2 s.
        if (lobbed && flight <= 0.0f) {
            return;
        }
        WeaponActor* shot = monsterstate::Take(m_eWeapon);
        // A missing shot costs only its own angle; the remaining ones are still tried.
        if (shot == nullptr) {
            continue;
        }
        if (lobbed) {
            // The flight is set before Fire sends the shot off. Straight shots skip this and use
            // the flight value for nothing.
            shot->SetFlyTime(flight, from.y, 1.0f);
            if (boss) {
                // The factor applies to the scale the shot already has, so 1 becomes 0.25. Only a
                // boss's lobbed shots are shrunk.
                shot->transform().setLocalScale(shot->transform().localScale() * 0.25f);
            }
        }
        monsterstate::Launch how;
        how.passThrough = boss ? 3 : 0;
        monsterstate::Fire(*shot, from, rotation, direction, *this, speed, how);
    }
}

// ------------------------------------------------------------------------------------ SkeletonSwordsMan

void SkeletonSwordsManAction::BindCallback(std::string_view callback, ActionState& state)
{
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &SkeletonSwordsManAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void SkeletonSwordsManAction::GetThrowInfo(engine::Vector3 vTarget)
{
    MonsterActor* monster = Monster();
    // Without data there is no attack speed to throw with, so the shield is not thrown and the
    // throw direction stays as it was.
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const engine::SceneObject* bone = monster->m_trArrowCrateBone.get();
    const engine::Vector3 from = bone != nullptr ? bone->transform().position() : monster->transform().position();
    const engine::Vector3 direction = GroundDirection(from, vTarget);
    monster->vThrowDirection = direction;
    // Kind and speed factor come from virtual methods, so a derived fighter changes its shield
    // without repeating the throw. With an attack speed of 8 the plain shield flies at 8, and one
    // with a factor of 2 at 16.
    monsterstate::Shoot(ShieldKind(), from, engine::Quaternion::LookRotation(direction), direction, *this,
                        static_cast<float>(monster->m_MonsterData->AttackSpeed) * ShieldSpeed());
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

// Each KindArg stands for an entry of the kind's own arguments, counted as in the constructor: 2
// is the clip, 0 and 1 are the start and end of the hit window. Reordering the arguments means
// changing both places.
const KindRegistration<"SkeletonWarriorAction", SkeletonWarriorAction> warrior({
    Idle(E::Run),
    Stab(E::Attck, KindArg{2}, 1.0f, KindArg{0}, KindArg{1}, 0.001f, -1.0f, 0, E::None),
    Die(),
    Damage(E::Run),
    Chase(E::Run, "Run", E::Attck, 3.0f),
});

// The row takes the clip, speed, tick and marks from arguments 1, 3, 0 and 4. Argument 2, the
// weapon, is not passed here: GetThrowInfo reads it from the member the constructor filled.
const KindRegistration<"SkeletonArcherAction", SkeletonArcherAction> archer({
    Idle(E::Run),
    Die(),
    Damage(E::Run),
    Chase(E::Run, "Run", E::Attck, 10.0f),
    Bow(E::Attck, KindArg{1}, KindArg{3}, KindArg{0}, 1, KindArg{4}, true, "GetThrowInfo"),
});

const KindRegistration<"SkeletonAction"> skeleton({
    Idle(E::Run),
    Die(),
    Damage(E::Run),
    Bounce("Run", 1.0f, E::None, 0),
});

const KindRegistration<"SkeletonFireMageAction"> fireMage({
    Idle(E::Attck),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack2"), 0.5f, 35, 1),
});

// One attack makes two swings: Attck names Attck2, which repeats the same clip and hit window and
// names nothing further. Changing the timing of one alone would make the pair uneven.
const KindRegistration<"SkeletonGruntAction"> grunt({
    Spawn(),
    Idle(E::Run),
    Stab(E::Attck, std::string("Attack1"), 1.3f, 0.2f, 0.34f, 3.0f, -1.0f, 0, E::Attck2),
    Stab(E::Attck2, std::string("Attack1"), 1.3f, 0.2f, 0.34f, 3.0f, -1.0f, 0, E::None),
    Die(),
    Damage(E::Run),
    Chase(E::Run, "Run", E::Attck, 1.8f),
});

// The walk names AttackStart and not Attck, so the opening spin clip plays before the shooting
// loop. The four gaps of 5 put the marks at 5, 10, 15 and 20.
const KindRegistration<"SkeletonGrunt2Action"> grunt2({
    Spawn(),
    Idle(E::Walk),
    Die(),
    Damage(E::Walk),
    Walk(E::AttackStart),
    Wake(E::AttackStart, "SpinStart", E::Attck),
    Bow(E::Attck, std::string("SpinLoop"), 1.0f, 5, 2, std::vector<int>{5, 5, 5, 5}, false),
    Wake(E::AttackEnd, "SpinEnd", E::Idle),
});

const KindRegistration<"SkeletonGrunt3Action"> grunt3({
    Spawn(),
    Idle(E::Walk),
    Die(),
    Damage(E::Walk),
    Walk(E::Attck),
    Leap(3.0f, 1.0f),
});

const KindRegistration<"SkeletonMageBookAction"> mageBook({
    Spawn(E::Walk),
    Idle(E::Attck),
    Bow(E::Attck, std::string("Attack2"), 1.0f, 40, 1),
    Die(),
    Damage(E::Idle),
    Walk(E::Idle),
});

// Unlike the other book mage, which walks without a target range of its own in the row, this one
// chases and names Attck at a range of 10.
const KindRegistration<"SkeletonMageBookFireAction"> mageBookFire({
    PlainSpawn(E::Idle),
    Idle(E::Walk),
    Bow(E::Attck, std::string("Attack1"), 1.0f, 66, 1),
    Die(),
    Damage(E::Idle),
    Chase(E::Walk, "Walk", E::Attck, 10.0f),
});

const KindRegistration<"SkeletonProArcherAction"> proArcher({
    Spawn(E::Walk),
    Idle(E::Attck),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack2"), 1.0f, 35, 1),
});

// Nine gaps of 5 put the marks at 5, 10 and so on up to 45. It has to stay above the two archers
// below, which copy it while the file's objects are being initialised.
const std::vector<int> NineShots{5, 5, 5, 5, 5, 5, 5, 5, 5};

const KindRegistration<"SkeletonProArcher2Action"> proArcher2({
    Spawn(),
    Idle(E::Run),
    Die(),
    Damage(E::None),
    Chase(E::Run, "Run", E::Attck, 10.0f),
    Bow(E::Attck, std::string("Attack3"), 1.0f, 5, 1, NineShots),
});

// Shoots exactly as the archer above. The difference is in movement: that one runs up to a range
// of 10 first, this one goes from idle to the shot and has a plain walk.
const KindRegistration<"SkeletonProArcher3Action"> proArcher3({
    Spawn(E::Walk),
    Idle(E::Attck),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack3"), 1.0f, 5, 1, NineShots),
});

// The leap is registered under Attck, so the walk that names Attck leads straight into it.
const KindRegistration<"SkeletonSwordsJumpManAction"> jumpMan({
    Spawn(),
    Idle(E::Walk),
    Die(),
    Damage(E::Walk),
    Walk(E::Attck),
    AfterJump(E::Attck, 0.25f, 0.85f, E::Idle, true, -1.0f, 0, 5, 0.7f),
});

// The callback name makes the bow row throw a shield: BindCallback ties it to this class's
// GetThrowInfo.
const KindRegistration<"SkeletonSwordsManAction", SkeletonSwordsManAction> swordsMan({
    Spawn(),
    Idle(E::Attck),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack4"), 1.0f, 20, 1, std::vector<int>{}, true, "GetThrowInfo"),
});

}  // namespace
