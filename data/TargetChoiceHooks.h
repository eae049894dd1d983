#pragma once
// What target choice reads of the in-game driver, the hero actors and the map's wave manager.
//
// Those classes stand above the tables, so each fills its part here when it wakes and empties it
// when it goes. An empty hook answers "nothing": no heroes, no target, no wave monsters.

#include <functional>
#include <optional>
#include <span>

#include "combat/actions/PCActor.h"
#include "combat/actions/eAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/VoUtil.h"

/// The target-choice hooks of the current world (kept per engine world). Main thread only.
class TargetChoiceHooks {
public:
    /// A list of hero actors in the driver's order; an entry may read null once its actor is gone.
    using HeroList = std::span<const engine::Ref<PCActor>>;

    /// Driver: its hero lists, m_listPc (`bOpponent` false) or m_listEnemyPc (true).
    std::function<HeroList(bool bOpponent)> heroList;
    /// Driver: MainToIngame.Get_PC_List() (`bOpponent` false) or Get_EnemyList() (true); null for none.
    std::function<const VoUtil::ActorDictionary*(bool bOpponent)> heroDictionary;
    /// Hero actor: the current state of its action machine, or none before the machine is set up.
    std::function<std::optional<eAction>(const PCActor& hero)> heroState;
    /// Wave manager: MonsterInfo.GetSelectMobAttckPositon(pos, dicMobCollsion, fLen, bYZero), or null.
    std::function<Actor*(engine::Vector3 pos, const VoUtil::ActorDictionary& dicMobCollsion, float fLen, bool bYZero)>
        selectMonster;
    /// Wave manager: MonsterInfo.Get_MonsterList(), the current wave by sequence id; null for none.
    std::function<const VoUtil::ActorDictionary*()> monsterList;
    /// Wave manager: MonsterInfo.IsAttackMonster(), the current wave still holds a monster.
    std::function<bool()> isAttackMonster;

    /// The hooks of the current world; all empty in a new world.
    static TargetChoiceHooks& Current();
};
