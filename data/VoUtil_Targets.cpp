// VoUtil: target choice. In the duel the two parties fight each other; in every other mode heroes
// fight the monsters of the current wave.

#include <limits>
#include <vector>

#include "data/PCActorBase.h"
#include "data/VoUtil_Data.h"
#include "framework/MainToIngameBase.h"
#include "framework/MonsterInfoBase.h"
#include "framework/VoMath.h"

namespace {

bool InDuel()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    return driver != nullptr && driver->m_eGameMode == eGameMode::PvP;
}

/// The heroes an attacker of side `m_bEnemy` fights in the duel: the opponent's for the player's
/// side, the player's for the opponent's; an entry is null once its hero was destroyed. Only called
/// in the duel, so a driver exists.
std::vector<PCActorBase*> TargetHeroes(bool m_bEnemy)
{
    return MainToIngameBase::Current()->GetPcList(!m_bEnemy);
}

}  // namespace

Actor* VoUtil::GetEnemyActor(bool m_bEnemy, engine::Vector3 pos, const ActorDictionary& dicMobCollsion, float fLen,
                             bool bYZero)
{
    if (InDuel()) {
        PCActorBase* best = nullptr;
        float bestLen = std::numeric_limits<float>::max();
        for (PCActorBase* hero : TargetHeroes(m_bEnemy)) {
            if (hero == nullptr || !hero->IsTargetable()) {
                continue;
            }
            const float len = VoMath::VectorLen(pos, hero->GetPcPosition(), bYZero);
            if (len < bestLen) {
                bestLen = len;
                best = hero;
            }
        }
        return best != nullptr ? best->GetActor() : nullptr;
    }
    MonsterInfoBase* waves = MonsterInfoBase::Current();
    return waves != nullptr ? waves->GetSelectMobAttckPositon(pos, dicMobCollsion, fLen, bYZero) : nullptr;
}

const VoUtil::ActorDictionary* VoUtil::GetDicEnemyActor(bool m_bEnemy)
{
    if (InDuel()) {
        return MainToIngameBase::Current()->GetPcDictionary(!m_bEnemy);
    }
    const MonsterInfoBase* waves = MonsterInfoBase::Current();
    return waves != nullptr ? waves->Get_MonsterList() : nullptr;
}

bool VoUtil::IsAttack(bool m_bEnemy)
{
    if (InDuel()) {
        return !TargetHeroes(m_bEnemy).empty();
    }
    const MonsterInfoBase* waves = MonsterInfoBase::Current();
    return waves != nullptr && waves->IsAttackMonster();
}
