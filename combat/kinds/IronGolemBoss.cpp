// The iron golem boss and the box.

#include "combat/kinds/IronGolemBoss.h"

#include <algorithm>

#include "combat/actions/KrAction.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/core/Ref.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

using namespace kindrow;
using E = eAction;

BoxAttackAction::BoxAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, engine::Vector3 _vCenter,
                                 engine::Vector2 _vSize, eAction eNext, float fStartAttack, int _iPassCount)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      eNextAction(eNext),
      fStartAttacTime(fStartAttack),
      vSize(_vSize),
      vCenter(_vCenter),
      iPassCount(_iPassCount)
{
}

engine::Vector3 BoxAttackAction::StrikePoint(int i, int j) const
{
    return vCenter + engine::Vector3(CellSpacing * static_cast<float>(i), 0.25f, -CellSpacing * static_cast<float>(j));
}

std::vector<std::pair<int, int>> BoxAttackAction::DrawSafeCells() const
{
    const int columns = static_cast<int>(vSize.x);
    const int rows = static_cast<int>(vSize.y);
    std::vector<std::pair<int, int>> safe;
    // A grid of the one cell (0, 0) would draw forever.
    if (columns * rows <= 1) {
        return safe;
    }
    for (int turn = 0; turn < iPassCount; ++turn) {
        std::pair<int, int> cell;
        do {
            cell = {VoUtil::RandomRange(0, columns - 1), VoUtil::RandomRange(0, rows - 1)};
            safe.push_back(cell);
        } while (cell == std::pair<int, int>(0, 0));
    }
    return safe;
}

void BoxAttackAction::OnEnter(eAction /*eStateID*/, int /*iFrame*/)
{
    list_CratePos.clear();
    bOneAttack = true;
    pPCActor = monsterstate::MainHero();
    const std::vector<std::pair<int, int>> safe = DrawSafeCells();
    VoCoroutineSGT* scheduler = MonoSingleton<VoCoroutineSGT>::Instance();
    MonsterActor* golem = monsterstate::Mob(*m_KrAction);
    for (int i = 0; i < static_cast<int>(vSize.x); ++i) {
        for (int j = 0; j < static_cast<int>(vSize.y); ++j) {
            if (std::find(safe.begin(), safe.end(), std::pair<int, int>(i, j)) != safe.end()) {
                continue;
            }
            const engine::Vector3 at = StrikePoint(i, j);
            monsterstate::Effect("Effect/FireBallTargetRing3", engine::Vector3(at.x, 0.5f, at.z), 1.2f, RingSeconds);
            if (scheduler == nullptr || golem == nullptr) {
                continue;
            }
            const engine::Ref<MonsterActor> owner(golem);
            KrAction* machine = m_KrAction;
            scheduler->WaitTime(
                [this, owner, machine, at] {
                    // A golem gone meanwhile, or given another machine, strikes no more.
                    if (owner.get() != nullptr && owner->m_cAction.get() == machine) {
                        Strike(at);
                    }
                },
                StrikeDelay);
        }
    }
}

void BoxAttackAction::Strike(engine::Vector3 at)
{
    MonsterActor* golem = monsterstate::Mob(*m_KrAction);
    if (golem == nullptr) {
        return;
    }
    const engine::Vector3 facing = golem->transform().forward();
    if (WeaponActor* strike = monsterstate::Shoot(eWeapon::IronSkill, at, engine::Quaternion::LookRotation(facing), facing,
                                                  *m_KrAction, 0.0f)) {
        strike->WaitTimeOff(StrikeDelay, HitSeconds);
    }
}

void BoxAttackAction::OnEndAnim(eAction /*eStateID*/, int /*iFrame*/) { m_KrAction->ChangeToState(eNextAction, 0.2f); }

// ---------------------------------------------------------------------------------------------- the rows

namespace {

std::unique_ptr<ActionState> MakeBoxAttack(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    // centre x, y, z, columns, rows, eNext, fStartAttack, passes
    const StateParams p(params, 8, "BoxAttackAction");
    return std::make_unique<BoxAttackAction>(id, std::move(clip), machine, engine::Vector3(p.F(0), p.F(1), p.F(2)),
                                             engine::Vector2(p.F(3), p.F(4)), p.A(5), p.F(6), p.I(7));
}

const StateRegistration boxAttack("BoxAttackAction", &MakeBoxAttack);

const KindRegistration<"IronGolemBossAction"> ironGolem({
    {E::Idle, "IdleToWalkOrAttackAction", std::string("Idle"),
     {1.0f, 3.5f, E::Attck, -1.0f, true, 1.0f, true, Ids{E::Attck, E::Walk, E::Attck2, E::Attck}, 0.2f, true, true}},
    Stab(E::Attck3, std::string("Attack2"), 1.3f, 0.2f, 0.34f, 3.0f, -1.0f, 0, E::Attck2),
    Stab(E::Attck2, std::string("Attack2"), 1.3f, 0.2f, 0.34f, 3.0f, -1.0f, 0, E::Idle),
    Die(),
    {E::Damage, "DamageAction", std::string("Damage"), {E::Walk, true, false}},
    Chase(E::Run, "Run", E::Attck, 1.8f),
    Walk(E::Attck2),
    {E::Attck2, "AttackJumpAction", std::string("Attack5"), {0.0214f, 0.57f, E::Idle, 5.0f, 0.6f, 0.79f, 1.7f}},
    {E::Attck, "BoxAttackAction", std::string("Attack6"), {-4.0f, 0.25f, 77.0f, 4.0f, 6.0f, E::Idle, 0.2f, 4}},
});

const KindRegistration<"BoxAction"> box({
    {E::Idle, "LocalAction", std::string(), {E::None}},
    {E::Die, "DieAction", std::string(), {E::None}},
});

}  // namespace
