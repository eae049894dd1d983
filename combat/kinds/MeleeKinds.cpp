// The close-range kinds: the rock golem and orc slinger bosses (clip-only blows, hurting through their
// models' hit volumes), the horseman and foot soldier combos, the knight and the turtle shell.

#include "combat/kinds/KindAction.h"

using namespace kindrow;
using E = eAction;

namespace {

// The waking rows differ only in the state they lead to; the clip, the 1.0 and the final flag are
// the same wherever this helper is used.
MonsterStateRow Waking(eAction eNext) { return Wake(E::Idle, "Idle", eNext, {}, 1.0f, true); }

// E::None names no follow-up state, while the combo kinds pass E::Run to return to the chase.
MonsterStateRow HitTo(eAction eNext) { return {E::Damage, "DamageAction", std::string("Damage"), {eNext, true, false}}; }

// The row's only parameter is E::Idle, so there is no hit window to tune here, unlike in the Stab
// rows.
MonsterStateRow ClipOnly(eAction id, std::string clip) { return {id, "LocalAction", std::move(clip), {E::Idle}}; }

// Attck3 is a summon rather than a blow. SummonsAction::Refused caps the golem, so with three or
// more monsters in the wave the state goes straight on to Idle.
const KindRegistration<"RockGolemBossAction"> rockGolem({
    Waking(E::Walk),
    Die(),
    Chase(E::Walk, "Walk", E::None, 3.0f, {E::Attck, E::Attck2, E::Attck3}),
    ClipOnly(E::Attck, "Attack01"),
    ClipOnly(E::Attck2, "Attack02"),
    Summons(E::Attck3, "Victory", 0.95f, 1.0f, 2.0f, E::Idle, {}, 3),
    HitTo(E::None),
});

const KindRegistration<"OrcSlingerBossAction"> orcSlinger({
    Waking(E::Run),
    Die(),
    HitTo(E::None),
    Chase(E::Run, "Run", E::Idle, 3.0f, {E::Attck, E::Attck2}),
    ClipOnly(E::Attck, "Attack"),
    ClipOnly(E::Attck2, "Attack2"),
});

// Expects a first blow registered as E::Attck, because the chase row leads there, and one that
// names E::Attck2 as its follow-up, or the second stab is not chained.
std::vector<MonsterStateRow> ComboRows(MonsterStateRow first, float fCheckLen)
{
    // The first row is moved from here, so the parameter must not be read afterwards.
    return {
        Waking(E::Run),
        std::move(first),
        Stab(E::Attck2, std::string("Attack02"), 1.3f, 0.24f, 0.46f, 2.0f, -1.0f, 0, E::None),
        Die(),
        HitTo(E::Run),
        Chase(E::Run, "Run", E::Attck, fCheckLen, {}, 1.0f, 1.5f),
    };
}

// The check length of 3.2 goes to the chase row; the foot soldier passes 1.5 there.
const KindRegistration<"HoresManAction"> horseman(
    ComboRows(Stab(E::Attck, std::string("Attack01"), 1.0f, 0.24f, 0.455f, 4.0f, -1.0f, 0, E::Attck2), 3.2f));

const KindRegistration<"FootManAction"> footman(
    ComboRows(Stab(E::Attck, std::string("Attack01"), 1.3f, 0.25f, 0.44f, 2.0f, -1.0f, 0, E::Attck2), 1.5f));

// This kind has no chase row: it wakes straight into its attack, and its Walk state is a circling
// move.
const KindRegistration<"KnightAction"> knight({
    Waking(E::Attck),
    Die(),
    HitTo(E::None),
    {E::Walk, "NowPositonToCircleMoveAction", std::string("Walk"), {E::None, 1.0f, 1.0f}},
    Bow(E::Attck, std::string("Attack"), 1.5f, 28, 1),
});

// Idle is not a waking row here but one whose only listed choice is Walk.
const KindRegistration<"TurtleShellAction"> turtle({
    {E::Idle, "IdleToRunOrAttckAction", std::string("Idle"), {Ids{E::Walk}, false, 0.7f, 1.2f}},
    Die(),
    HitTo(E::None),
    Chase(E::Walk, "Walk", E::Idle, 3.0f),
    Stab(E::Attck, std::string("Attack"), 1.0f, 0.2f, 0.37f, 2.0f, -1.0f, 0, E::None),
});

}  // namespace
