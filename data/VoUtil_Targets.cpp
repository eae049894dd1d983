// VoUtil: target choice. In the duel the two parties fight each other; in every other mode heroes
// fight the monsters of the current wave.

#include <limits>

#include "combat/monsters/MonsterInfo.h"
#include "data/TargetChoiceHooks.h"
#include "engine/core/SceneObject.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

bool InDuel()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    return driver != nullptr && driver->m_eGameMode == eGameMode::PvP;
}

/// The heroes an attacker of side `m_bEnemy` fights in the duel: the opponent's for the player's
/// side, the player's for the opponent's.
TargetChoiceHooks::HeroList TargetHeroes(bool m_bEnemy)
{
    const TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    return hooks.heroList ? hooks.heroList(!m_bEnemy) : TargetChoiceHooks::HeroList{};
}

bool CanBeTargeted(const PCActor& hero)
{
    if (!hero.gameObject().activeInHierarchy()) {
        return false;
    }
    const TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    const std::optional<eAction> state = hooks.heroState ? hooks.heroState(hero) : std::nullopt;
    return state.has_value() && *state != eAction::Die;
}

}  // namespace

Actor* VoUtil::GetEnemyActor(bool m_bEnemy, engine::Vector3 pos, const ActorDictionary& dicMobCollsion, float fLen,
                             bool bYZero)
{
    if (InDuel()) {
        PCActor* best = nullptr;
        float bestLen = std::numeric_limits<float>::max();
        for (const engine::Ref<PCActor>& entry : TargetHeroes(m_bEnemy)) {
            PCActor* hero = entry.get();
            if (hero == nullptr || !CanBeTargeted(*hero)) {
                continue;
            }
            const float len = VoMath::VectorLen(pos, hero->GetPosition(false), bYZero);
            if (len < bestLen) {
                bestLen = len;
                best = hero;
            }
        }
        return best;
    }
    if (MonsterInfo::Instance() == nullptr) {
        return nullptr;
    }
    const TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    return hooks.selectMonster ? hooks.selectMonster(pos, dicMobCollsion, fLen, bYZero) : nullptr;
}

const VoUtil::ActorDictionary* VoUtil::GetDicEnemyActor(bool m_bEnemy)
{
    const TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    if (InDuel()) {
        return hooks.heroDictionary ? hooks.heroDictionary(!m_bEnemy) : nullptr;
    }
    if (MonsterInfo::Instance() == nullptr) {
        return nullptr;
    }
    return hooks.monsterList ? hooks.monsterList() : nullptr;
}

bool VoUtil::IsAttack(bool m_bEnemy)
{
    if (InDuel()) {
        return !TargetHeroes(m_bEnemy).empty();
    }
    if (MonsterInfo::Instance() == nullptr) {
        return false;
    }
    const TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    return hooks.isAttackMonster && hooks.isAttackMonster();
}
