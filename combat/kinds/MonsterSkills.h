#pragma once
// The monster skills kinds put into their graphs: calling monsters into the running wave, healing the
// weakest monster of the wave, and a timed attack buff with a visible aura.

#include <optional>
#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "data/eMonster.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
class MonsterActor;

/// Summons monsters fSummonTime s after entry and leaves for eNextAction after a stay of fMin..fMax s.
class SummonsAction : public LocalAction {
public:
    /// arrSummonsList null: the caster's row names the monster and the count.
    SummonsAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fSummonTime, float fMin, float fMax,
                  eAction eNextAction, std::optional<std::vector<std::string>> arrSummonsList, int iCount);

    eAction m_eNextAction = eAction::None;
    float m_fSummonTime = 0.0f;
    float m_fAccumSummonTime = 0.0f;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    float m_fNextActionTime = 0.0f;
    bool m_bOne = true;
    std::optional<std::vector<std::string>> m_arrSummonsList;
    int m_iCount = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// Whether a caster of this kind and table id may not summon into a wave of `count` monsters.
    static bool Refused(eMonster kind, int tableId, int count);
    /// MaxHP of a summoned monster: 0.7 of the caster-independent row value, cut to a 32-bit integer.
    static double SummonedMaxHP(double maxHP);

private:
    MonsterActor* Caster() const;
    /// Creates the monsters of one summon around the caster and adds them to the wave.
    void Summon(MonsterActor& caster);
};

/// Heals the wave's weakest monster by the healer's Attack1 once per entry, then walks.
class HealerAction : public LocalAction {
public:
    /// eNextAction is not kept: the state always leaves for Walk.
    HealerAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction);

    bool bOne = true;

    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};

/// A roar: a tenth more attack for 20 s of wall-clock time from the latest entry, with the "Roar" aura.
class RoarAction : public LocalAction {
public:
    RoarAction(eAction eStateID, std::string strAnimName, KrAction* krAction);
    ~RoarAction() override;

    int addDamage1 = 0;
    int addDamage2 = 0;
    int addDamage3 = 0;
    engine::Ref<engine::SceneObject> go_roar;
    bool roar = false;
    engine::DateTime roarEndTime;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    /// Every frame while the buff lasts: ends it once its time is up.
    void TimeUpdate();

    /// A tenth of an attack value, cut to a 32-bit integer.
    static int Bonus(double attack);

private:
    /// The monster as it was when the roar began; null once it no longer exists.
    engine::Ref<MonsterActor> m_pMonster;
    bool m_bListed = false;
};
