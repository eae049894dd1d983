// The monster's movement step, knock-back counter, damage intake, marks and per-kind predicates.

#include <algorithm>

#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "data/PcSymbolData.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

// Only the first probe in SetPosition asks this. A hit on one of these tags counts as no hit, so
// the step is taken at full length and the answered normal stays zero.
bool Passable(const engine::PhysicsHit& hit) { return hit.tag == "Open" || hit.tag == "Close"; }

/// The knock-back counter restarts here after a counter-attack.
constexpr int kForceAttackRestart = 6;

// One row of the beam table: the state, and the GetAniNow value that must be exceeded while in it.
// There is no upper end, so the window stays open until the state is left or GetAniNow falls back.
struct LazerWindow {
    eAction state;
    float after;
};

// Kinds without a case get an empty list, which makes IsLazerAttack false for them. The limits
// differ per state: for Chapter3SpiderBoss a GetAniNow of 0.5 is inside the window in Attck (limit
// 0.1) but not yet in Attck4 (limit 0.7).
std::vector<LazerWindow> LazerWindows(eMonster kind)
{
    switch (kind) {
    case eMonster::OneEyedBat:
    case eMonster::SkeletonMageBookFireBall:
    case eMonster::SkeletonMageBookBoss:
        return {{eAction::Attck, 0.35f}};
    case eMonster::Chapter3SpiderBoss:
        return {{eAction::Attck4, 0.7f}, {eAction::Attck, 0.1f}};
    case eMonster::ZombieKing:
    case eMonster::Chapter3ZombieKingBoss:
        return {{eAction::Attck3, 0.25f}, {eAction::Attck2, 0.05f}, {eAction::Attck, 0.2f}};
    case eMonster::Chapter3SkeletonMageBookBoss:
        return {{eAction::Attck4, 0.35f}};
    case eMonster::ScarecrowBoss:
    case eMonster::SkeletonKing:
        return {{eAction::Attck2, 0.1f}};
    case eMonster::SkeletonProArcher2:
        return {{eAction::Attck, 0.7f}};
    case eMonster::SkeletonGruntBoss:
    case eMonster::SkeletonGrunt3:
        return {{eAction::Attck, 0.05f}};
    case eMonster::DryadBoss:
        return {{eAction::Attck, 0.1f}};
    case eMonster::IronGolemBoss:
        return {{eAction::Attck, 0.1f}, {eAction::Attck2, 0.1f}};
    default:
        return {};
    }
}

// Answers factors for the rest scale, not a finished scale. Each axis is drawn on its own, so the
// body is distorted and not just resized. A boss only ever shrinks, to between 0.78 and 0.88.
engine::Vector3 RandomScale(bool boss)
{
    if (boss) {
        return {VoUtil::RandomRange(0.78f, 0.88f), VoUtil::RandomRange(0.78f, 0.88f), VoUtil::RandomRange(0.78f, 0.88f)};
    }
    // Drawn once for all three axes, so one hit either squeezes the whole body (0.6 to 0.7) or
    // swells it (1.0 to 1.2) and never mixes the two.
    const bool squeeze = VoUtil::RandomTrue(0.5f);
    const float lo = squeeze ? 0.6f : 1.0f;
    const float hi = squeeze ? 0.7f : 1.2f;
    return {VoUtil::RandomRange(lo, hi), VoUtil::RandomRange(lo, hi), VoUtil::RandomRange(lo, hi)};
}

}  // namespace

engine::Vector3 MonsterActor::SetPosition(engine::Vector3 vPos, bool bRotate, bool bCollsion, float /*fSize*/)
{
    // The facing comes from the unscaled input, so BuffSpeed changes how far the monster goes but
    // not where it looks.
    const engine::Vector3 d = vPos.normalized();
    const engine::Vector3 step = vPos * BuffSpeed;
    engine::Vector3 result;
    const engine::Vector3 position = transform().position();
    engine::Vector3 move = step;
    // Without bCollsion the pointer stays null, the probe below is skipped and the step is taken
    // unchecked.
    const VoPhysicsSGT* physics = bCollsion ? MonoSingleton<VoPhysicsSGT>::Instance() : nullptr;
    engine::PhysicsHit hit;
    if (physics != nullptr && physics->CheckPlayerCollision(position, position + step, 0.1f, hit, IsInCollsionPass()) &&
        !Passable(hit)) {
        engine::Vector3 flat = hit.normal;
        flat.y = 0.0f;
        result = flat.normalized();
        const engine::Vector3 n = hit.normal;
        // Takes the part that runs into the surface out of the step, which needs a normal of
        // length 1. With step (1, 0, 1) and normal (-1, 0, 0) the dot product is 1, and the slide
        // is (0, 0, 1), along the wall.
        const engine::Vector3 slide = step + n * engine::Vector3::Dot(step * -1.0f, n);
        engine::PhysicsHit second;
        // A slide that is blocked too, as in a corner, leaves the monster where it stands. The
        // normal of the first hit is still answered.
        move = physics->CheckPlayerCollision(position, position + slide, 0.1f, second, false) ? engine::Vector3{} : slide;
    }
    transform().setPosition(position + move);
    // Turning does not depend on the move: a blocked monster still faces the way it was told to
    // go.
    if (bRotate) {
        Rotate(d);
    }
    return result;
}

bool MonsterActor::NavMove(engine::Vector3 vPos)
{
    engine::NavAgent* agent = m_pNavi.get();
    // Without an agent the answer is the same as for a free way, so callers can't tell the two
    // apart.
    if (agent == nullptr) {
        return false;
    }
    // The agent is switched on just for the ray and then put back as it was, so a query does not
    // leave navigation running on a monster that had it off.
    const bool wasEnabled = agent->enabled();
    agent->setEnabled(true);
    engine::NavRaycastHit hit;
    const bool stopped = agent->Raycast(vPos + engine::Vector3{0.0f, -0.5f, 0.0f}, hit);
    agent->setEnabled(wasEnabled);
    return stopped;
}

// Not a plain query: a call may use up a window of the counter and may start an attack. Call it
// once per hit.
bool MonsterActor::IsCollision()
{
    if (m_eMonster == eMonster::Box || m_eMonster == eMonster::Coffin) {
        return false;
    }
    // Hits while the timer still runs share one count. From the initial 4, three windows leave 3,
    // 2 and 1; the fourth reaches 0 and triggers the counter-attack below.
    if (m_fResurrectionTime <= 0.0f) {
        m_fResurrectionTime = 0.15f;
        --iForceAttackCount;
    }
    // Bosses always leave here with false, so they neither get knocked back nor counter-attack
    // through this method, though their counter keeps falling.
    if (m_bBoss || iForceAttackCount > 0) {
        return !m_bBoss && m_bIsCollision;
    }
    // A monster already in Attck is not restarted, but the counter restarts all the same and this
    // hit does not push it.
    if (m_cAction && !m_cAction->IsState(eAction::Attck)) {
        m_cAction->ChangeToState(eAction::Attck, 0.2f);
    }
    iForceAttackCount = kForceAttackRestart;
    return false;
}

void MonsterActor::SetDamege(double iDamege, bool bCritical, double /*fRatio*/, Actor* pAttacker,
                             const std::string& szInfo, bool bEffect, bool bCameraMove, eMonsterType /*eDamageType*/)
{
    // The limit of 1 is tested before the Spawn reduction, so a hit of 2 on a spawning monster
    // still lands, as about 0.6. The Die test keeps further hits from entering the death state
    // again.
    if (iDamege < 1.0 || !m_cAction || m_cAction->IsState(eAction::Die) || !m_MonsterData) {
        return;
    }
    if (m_cAction->IsState(eAction::Spawn)) {
        iDamege *= static_cast<double>(0.3f);
    }
    if (PCActor* hero = pAttacker != nullptr ? pAttacker->gameObject().getComponent<PCActor>() : nullptr) {
        if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
            // Works on the damage after the Spawn reduction and is not limited to the HP the
            // monster has left.
            const double steal = iDamege * driver->GetMainm_pPcSymbolData(hero->m_bEnemy).VampireBloodRatio(hero->m_bHero, hero->m_bEnemy);
            hero->SetHp(steal, true, nullptr, true);
        }
    }
    // Back to the rest scale before it is read as the start. Otherwise a hit during a running
    // squash would take the distorted scale as its base, and quick hits would add up.
    transform().setLocalScale(vlocalScale);
    if (bCameraMove) {
        const engine::Vector3 start = transform().localScale();
        const engine::Vector3 f = RandomScale(m_bBoss);
        const engine::Vector3 target{start.x * f.x, start.y * f.y, start.z * f.z};
        // The pair is added once and reused by later hits. Both are made together, so testing the
        // first is enough.
        if (tweenSclas.get() == nullptr) {
            tweenSclas = engine::Ref<engine::ui::TweenScale>(&gameObject().addComponent<engine::ui::TweenScale>());
            tweenSclas2 = engine::Ref<engine::ui::TweenScale>(&gameObject().addComponent<engine::ui::TweenScale>());
        }
        for (engine::ui::TweenScale* tween : {tweenSclas.get(), tweenSclas2.get()}) {
            tween->method = engine::ui::TweenMethod::EaseInOut;
            tween->style = engine::ui::TweenStyle::Once;
            tween->duration = 0.15f;
        }
        tweenSclas->from = start;
        tweenSclas->to = target;
        tweenSclas->delay = 0.0f;
        tweenSclas2->from = target;
        tweenSclas2->to = start;
        // Equal to the duration of the first tween, so the way back begins as the way out ends;
        // the whole squash takes 0.3 s.
        tweenSclas2->delay = 0.15f;
        // The tweens may have finished or still be running from an earlier hit, so both are
        // rewound before they play.
        for (engine::ui::TweenScale* tween : {tweenSclas.get(), tweenSclas2.get()}) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
    if (m_fResurrectionTime2 <= 0.0f && bEffect) {
        m_fResurrectionTime2 = 0.15f;
    }
    MonsterData& row = *m_MonsterData;
    row.HP -= iDamege;
    // Not clamped: 80 damage on 50 of 200 HP gives -30 and a ratio of -0.15, and that value goes
    // to the damage display and the boss bar.
    const double ratio = row.HP / static_cast<double>(static_cast<float>(row.MaxHP));
    ShowDamage(iDamege, bCritical, ratio, szInfo, bEffect);
    if (m_bBoss) {
        if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
            hud->SetBossHP(static_cast<float>(ratio));
        }
    }
    if (row.HP <= 0.0) {
        // Set before the state change, so code that runs on entering Die already sees it.
        m_bDie = true;
        m_cAction->ChangeToState(eAction::Die, 0.2f);
    }
}

void MonsterActor::SetFire(bool bArrow)
{
    bFireArrow = bArrow;
    AddMark(m_iFireCount, goFire, "Effect/TorchRed_Mob");
}

void MonsterActor::SetPoison(bool bArrow)
{
    bPoisonArrow = bArrow;
    AddMark(m_iPoisonCount, goPoison, "Effect/Poison_Mob");
}

void MonsterActor::AddMark(int& count, engine::Ref<engine::SceneObject>& effect, const char* resource)
{
    // The first mark shows the effect; it stays for the monster's lifetime.
    if (count == 0 && world().resources().findTemplate(resource) != nullptr) {
        if (engine::SceneObject* made = world().instantiate(resource, &gameObject())) {
            made->transform().setLocalPosition({0.0f, 0.4f, 0.0f});
            made->transform().setLocalRotation(engine::Quaternion{});
            effect = engine::Ref<engine::SceneObject>(made);
        }
    }
    // Marks go 0, 10, 15 and then stay at 15. The count rises even when no effect could be made,
    // and a count above 0 keeps a second effect from being added.
    count = std::min(count + 10, 15);
}

void MonsterActor::ResetIce()
{
    m_bIce = false;
    // Goes to the plain factor 1, not to the value held before the ice.
    BuffSpeed = 1.0f;
}

MonsterActor::GuidInfo MonsterActor::GetThrowLineAngle(eAction _eAction, bool bVisible) const
{
    GuidInfo info;
    switch (m_eMonster) {
    case eMonster::SkeletonArcher:
        info.arr = {0};
        break;
    case eMonster::OneEyedBat:
        info.arr = {0};
        info.IsIncollsion = false;
        break;
    case eMonster::Knight:
        info.arr = {-45, 0, 45};
        break;
    case eMonster::SkeletonProArcher:
        info.arr = {0, 0, 0};
        info.IsReboundWall = true;
        break;
    case eMonster::SkeletonProArcher2:
        info.arr = {0};
        info.vSize = {1.0f, 1.0f};
        info.IsCollsion = false;
        info.IsIncollsion = false;
        break;
    case eMonster::SkeletonProArcherBoss:
        // With bVisible false the six lines are answered for whatever action is asked; with it
        // true, only for Attck.
        if (_eAction == eAction::Attck || !bVisible) {
            info.arr = {0, 0, 0, 0, 0, 0};
        }
        info.IsReboundWall = true;
        break;
    case eMonster::BatBoss:
        info.IsIncollsion = false;
        if (_eAction == eAction::Attck2) {
            info.arr = {0};
            info.vSize = {2.0f, 0.1f};
            info.vGuidStartPos = {0.0f, 4.75f, 0.0f};
        } else if (_eAction == eAction::Attck) {
            info.arr = {-135, -90, -45, 0, 45, 90, 135, 180};
            // The start is 4.75 up and 2 ahead along the current facing, so the result holds only
            // for the moment of the call.
            info.vGuidStartPos = engine::Vector3{0.0f, 4.75f, 0.0f} + transform().forward() * 2.0f;
        }
        break;
    default:
        break;
    }
    return info;
}

void MonsterActor::ToggleThrowLine(bool /*bOn*/, eAction /*_eAction*/)
{
    if (engine::SceneObject* line = m_goThrowLine.get()) {
        line->setActive(false);
    }
}

void MonsterActor::DelThowLine()
{
    for (const engine::Ref<engine::SceneObject>& effect : m_listGuidEffect) {
        if (engine::SceneObject* object = effect.get()) {
            world().destroy(*object);
        }
    }
    // Emptied so that a second call, such as the one from OnDestroy, finds nothing left to
    // destroy.
    m_listGuidEffect.clear();
}

void MonsterActor::ToggleTrail(bool bVisible)
{
    if (engine::SceneObject* trail = m_goTrail.get()) {
        trail->setActive(bVisible);
    }
}

void MonsterActor::Delete_HPSlider()
{
    if (HPSliderBase* bar = m_HPSlider.get()) {
        world().destroy(bar->gameObject());
    }
}

bool MonsterActor::IsLazerAttack() const
{
    if (!m_cAction) {
        return false;
    }
    for (const LazerWindow& window : LazerWindows(m_eMonster)) {
        if (m_cAction->IsState(window.state) && m_cAction->GetAniNow() > window.after) {
            return true;
        }
    }
    return false;
}

bool MonsterActor::NowDie() const
{
    // IsIdleRotate is the negation of this, so a kind added here also loses its idle turning.
    return m_eMonster == eMonster::Box || m_eMonster == eMonster::Coffin || m_eMonster == eMonster::CoffinBoss;
}

bool MonsterActor::IsAttackCancelSkillPass() const
{
    return m_cAction && (m_cAction->IsState(eAction::FlyStart) || m_cAction->IsState(eAction::FlyUp) ||
                         m_cAction->IsState(eAction::FlyAttack) || m_cAction->IsState(eAction::ComeBackFly));
}
