#pragma once
// What the offline reward reads of the party's strength.
//
// The in-game driver lives above the account and owns the hero bodies, whose stat formulas are
// combat's; it implements this interface beside its registered base, and the offline reward finds it
// as the registered driver (MainToIngameBase::Current()). Without it the party has no strength.

/// The party's strength as the offline reward reads it.
class RejoinPartyBase {
public:
    virtual ~RejoinPartyBase() = default;

    /// The sum of GetUIAttack(0) over the party: for each number p of list_UsePc, the hero at
    /// position p - 1 of m_listPc.
    virtual double Get_RejoinPartyAttack() const = 0;
    /// GetUIReJoinAttackSpeed() of the main hero (GetMainPcActor(false)); 0 without one.
    virtual double Get_RejoinAttackSpeed() const = 0;
};
