#pragma once
// The scarecrows, cobras and coffins. The coffins read their summon stay and list from the monster's
// own row once it is bound.

#include <string>
#include <vector>

#include "combat/kinds/KindAction.h"

/// Sets the stay of the summon state Attck to the monster row's SummonsDalyTime .. + extra seconds.
void SummonStayFromRow(KindAction& kind, float extra);

/// A kind whose summon stays for its row's SummonsDalyTime to Extra s more (the coffin 3, the green
/// spiders 0).
template <int Extra>
class RowStaySummoner : public KindAction {
public:
    using KindAction::KindAction;
    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override
    {
        KindAction::Monsterinit(animation, pActor);
        SummonStayFromRow(*this, static_cast<float>(Extra));
    }
};

using CoffinAction = RowStaySummoner<3>;

/// The coffin boss: the mage books are left out of its list for table id 2012.
class CoffinBossAction : public KindAction {
public:
    using KindAction::KindAction;
    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;

    /// The resources below "Monster/" the boss of `tableId` draws its summons from.
    static std::vector<std::string> SummonList(int tableId);
    static constexpr int NoBooksTableId = 2012;
};
