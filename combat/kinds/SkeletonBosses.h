#pragma once
// The skeleton bosses with code of their own: the king's shockwave line and the later sword-fighter
// boss's thrown boss shields.

#include <memory>

#include "combat/kinds/SkeletonKinds.h"

/// The skeleton king: each play of its strike sends a line of five blasts along its facing.
class SkeletonKingAction : public KindAction {
public:
    using KindAction::KindAction;

    /// Schedules the five blasts 0.1 to 0.5 s later (wall clock), 3 apart along the facing of each
    /// blast's moment; vTarget is not used.
    void GetThrowInfo(engine::Vector3 vTarget);

    /// Spacing of the blasts and the delay between them.
    static constexpr float BlastSpacing = 3.0f;
    static constexpr float BlastDelay = 0.1f;
    static constexpr int BlastCount = 5;

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;

private:
    /// One blast of a line; the counter is shared by the five runs of the line.
    void Blast(const std::shared_ptr<int>& counter);
};

/// The later sword-fighter boss: its shields are boss shields at twice the attack speed.
class SkeletonSwordsManBoss6Action : public SkeletonSwordsManAction {
public:
    using SkeletonSwordsManAction::SkeletonSwordsManAction;

protected:
    eWeapon ShieldKind() const override { return eWeapon::ShieldBoss; }
    float ShieldSpeed() const override { return 2.0f; }
};
