#pragma once
// The part of the in-game driver that the subsystems below it read.
//
// MainToIngame lives in play/, which stands above them, so they cannot name it. MainToIngame derives
// from this class and overrides the operations: the scheduler's play-mode test, target choice and the
// equipment formulas read the driver through MainToIngameBase::Current(); play/ reads it as
// MainToIngame::Instance(). Until a driver wakes (or once it is gone) every query answers "nothing".

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Registered.h"
#include "framework/eGameMode.h"

class Actor;
class PCActorBase;

/// The in-game driver as the lower subsystems see it; registered when its object wakes.
class MainToIngameBase : public RegisteredBase<MainToIngameBase> {
public:
    /// The running play mode: TimeAttak, GoldAttack or PvP while the driver runs that side mode.
    eGameMode m_eGameMode = eGameMode::Main;

    /// The side's main hero (bEnemy: the duel opponent's), or null when none is on the field.
    virtual PCActorBase* GetMainPcActor(bool /*bEnemy*/) { return nullptr; }
    /// The heroes of a party in the driver's order: m_listPc (`bOpponent` false) or m_listEnemyPc
    /// (true). An entry is null once its hero was destroyed.
    virtual std::vector<PCActorBase*> GetPcList(bool /*bOpponent*/) { return {}; }
    /// Get_PC_List() (`bOpponent` false) or Get_EnemyList() (true), by sequence id; null for none.
    virtual const std::map<int, engine::Ref<Actor>>* GetPcDictionary(bool /*bOpponent*/) { return nullptr; }
    /// The camera framing while the chat panel is open (true) or closed.
    virtual void SetCamera(bool /*chat*/) {}
};
