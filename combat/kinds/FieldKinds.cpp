// The scarecrow, cobra and coffin kinds.

#include "combat/kinds/FieldKinds.h"

#include "combat/kinds/MonsterSkills.h"
#include "combat/monsters/MonsterActor.h"

using namespace kindrow;
using E = eAction;

// Supplies the state tables of the scarecrow, cobra and coffin kinds, plus the summon values that
// depend on the individual monster. The KindRegistration objects build the tables during static
// initialization, each under its kind name. Later, Monsterinit runs the base binding and
// overwrites fields of the Attck state: the coffin gets its stay through SummonStayFromRow, the
// coffin boss its resources through SummonList. The scarecrows and cobras rest on their rows
// alone.
void SummonStayFromRow(KindAction& kind, float extra)
{
    MonsterActor* monster = kind.Monster();
    // The cast gives null both when Attck is absent and when its row names another action type; in
    // either case the state keeps the values of its table row.
    auto* summon = dynamic_cast<SummonsAction*>(kind.GetStateInfo(E::Attck));
    if (monster == nullptr || summon == nullptr || !monster->m_MonsterData) {
        return;
    }
    // With SummonsDalyTime 2 and the coffin's extra 3, the stay runs from 2 to 5; an extra of 0
    // makes both ends equal.
    summon->m_fMin = monster->m_MonsterData->SummonsDalyTime;
    summon->m_fMax = monster->m_MonsterData->SummonsDalyTime + extra;
}

std::vector<std::string> CoffinBossAction::SummonList(int tableId)
{
    std::vector<std::string> list = {
        "SkeletonWarrior/SkeletonWarrior",      "Skeleton/Skeleton",
        "SkeletonArcher/SkeletonArcher",        "SkeletonMage/SkeletonMage",
        "Zombie_commoner/Zombie_commoner",      "Zombie_fatty/zombie_fatty",
        "Zombie_fatty/zombie_fatty_Disgorge",   "Zombie_fatty/zombie_fatty_jump",
        "Zombie_snapper/zombie_snapper",        "Zombie_snapper/zombie_snapper_division",
        "OneEyedBat/OneEyedBat2",
    };
    // Any id but 2012 gets the books, including 0, so the list has thirteen entries normally and
    // eleven for 2012.
    if (tableId != NoBooksTableId) {
        list.push_back("SkeletonMageBook/skeleton_mage_book");
        list.push_back("SkeletonMageBook/skeleton_mage_book_fire");
    }
    return list;
}

void CoffinBossAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    // The base call comes first because the lines after it look up the monster and its Attck
    // state.
    KindAction::Monsterinit(animation, pActor);
    MonsterActor* boss = Monster();
    if (auto* summon = dynamic_cast<SummonsAction*>(GetStateInfo(E::Attck))) {
        // A missing monster falls back to id 0, the same list the table row was registered with.
        summon->m_arrSummonsList = SummonList(boss != nullptr ? boss->MonsterTableID : 0);
    }
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

/// A waking idle of these kinds: fMin, fMax, eNext, bThrowLine, bCollsion, arrAction.
MonsterStateRow FieldWake(eAction id, std::string clip, float fMin, float fMax, eAction eNext, bool bThrowLine, bool bCollsion,
                          Ids arr = {})
{
    // The values are positional, so their order must stay as listed above; -1, 1, 0.2 and the two
    // closing trues are shared by all idles built here.
    return {id, "IdleToWalkOrAttackAction", std::move(clip),
            {fMin, fMax, eNext, -1.0f, bThrowLine, 1.0f, bCollsion, std::move(arr), 0.2f, true, true}};
}

// Gives the state a hit leads to; only the plain scarecrow passes false for bMove.
MonsterStateRow HitTo(eAction eNext, bool bMove = true)
{
    return {E::Damage, "DamageAction", std::string("Damage"), {eNext, bMove, false}};
}

// This kind has no Walk or Run row: Idle leads to Attck, and a hit leads back to Idle.
const KindRegistration<"ScarecrowAction"> scarecrow({
    FieldWake(E::Idle, "Idle", 5.0f, 6.0f, E::Attck, true, true),
    {E::Attck, "StopMobAttackAction", std::string("SpellCast"), {std::string("Monster/Effect/ScarecrowProjectile"), 0.53f}},
    Die(),
    HitTo(E::Idle, false),
});

const KindRegistration<"ScarecrowBossAction"> scarecrowBoss({
    FieldWake(E::Idle, "Idle", 0.5f, 1.0f, E::Run, true, true),
    Chase(E::Run, "Walk", E::Attck, 2.0f, {E::Attck, E::Attck2}, 1.1f),
    Chase(E::Walk, "Walk", E::Attck, 2.0f, {E::Attck, E::Attck2}, 1.1f),
    Die(),
    Bow(E::Attck, std::string("MeleeAttack"), 1.5f, 20, 5),
    Stab(E::Attck2, std::string("SpinAttack"), 1.0f, 0.38f, 0.6f, 2.0f, -1.0f, 3, E::None),
    HitTo(E::None),
});

const KindRegistration<"CobraAction"> cobra({
    FieldWake(E::Idle, "Idle", 1.5f, 3.5f, E::Run, false, false),
    Stab(E::Attck, std::string("Attack"), 1.0f, 0.46f, 0.64f, 1.0f, -1.0f, 0, E::None),
    Stab(E::Attck2, std::string("Attack2"), 1.0f, 0.37f, 0.53f, 1.0f, -1.0f, 0, E::None),
    Die(),
    HitTo(E::Run),
    Chase(E::Run, "Run", E::Attck, 2.0f, {E::Attck, E::Attck2}, 1.1f),
});

const KindRegistration<"Cobra2Action"> cobra2({
    FieldWake(E::Idle, "Idle", 1.2f, 2.0f, E::Run, false, false, {E::Attck}),
    Bow(E::Attck, std::string("AttackNotEvent"), 1.0f, 39, 1),
    Die(),
    HitTo(E::Attck),
    {E::Walk, "NowPositonToCircleMoveAction", std::string("Run"), {E::None, 3.0f, 1.0f}},
});

// The idle lists Attck and Run but not Attck2; the stab is named only by the chase row.
const KindRegistration<"CobraBossAction"> cobraBoss({
    FieldWake(E::Idle, "Idle", 1.5f, 3.5f, E::Run, false, false, {E::Attck, E::Run}),
    Bow(E::Attck, std::string("AttackNotEvent"), 1.0f, 39, 4),
    Stab(E::Attck2, std::string("Attack2"), 1.0f, 0.37f, 0.53f, 3.0f, -1.0f, 0, E::None, false),
    Die(),
    HitTo(E::Run),
    Chase(E::Run, "Run", E::Attck2, 2.0f),
});

// Must stand above both coffin tables, which copy it: objects in one source file are initialized
// in the order they are defined.
const MonsterStateRow CoffinDie{E::Die, "DieAction", std::string(), {E::None}};

// The round is Idle, Attck, Idle2, then Idle again. Damage is a short waking idle with Attck next,
// so a hit leads to summoning instead of a DamageAction.
const KindRegistration<"CoffinAction", CoffinAction> coffin({
    {E::Idle2, "LocalAction", std::string("Close"), {E::Idle}},
    FieldWake(E::Idle, "", 2.0f, 3.5f, E::Attck, true, true),
    CoffinDie,
    FieldWake(E::Damage, "", 0.1f, 0.1f, E::Attck, true, true),
    // The stay is the row's SummonsDalyTime to 3 s more (set on binding).
    Summons(E::Attck, "Open", 0.05f, 0.0f, 3.0f, E::Idle2, {}, 3),
});

const KindRegistration<"CoffinBossAction", CoffinBossAction> coffinBoss({
    {E::Idle2, "LocalAction", std::string("Close"), {E::Idle}},
    CoffinDie,
    // The waking idle reads no wait, so the row's SummonsDalyTime is not needed here.
    FieldWake(E::Idle, "", 0.0f, 1.0f, E::Attck, true, true),
    FieldWake(E::Damage, "", 0.1f, 0.1f, E::Attck, true, true),
    CoffinDie,
    // The list is the boss's own (set on binding).
    Summons(E::Attck, "Open", 0.05f, 1.0f, 2.0f, E::Idle2, CoffinBossAction::SummonList(0), 3),
});

}  // namespace
