/*
 * Computes a skill's level, effect value and upgrade cost from the table row and the account data.
 * The effect and the cost both start from Get_Level, which looks the hero up by card index and
 * then the skill by SkillName. Nothing is cached, so a level change shows at the next call.
 */
#include "data/SkillData.h"

#include <algorithm>

#include "account/ServerInfo.h"
#include "data/GearMath.h"
#include "data/RelicStat.h"

namespace {

// The first hero with the card index decides: if it lacks the skill the answer is 1, and later
// duplicates are not looked at.
template <class HeroList>
int levelIn(const HeroList* heroes, int cardIndex, const std::string& skillName)
{
    if (heroes == nullptr) {
        return 1;
    }
    for (const auto& hero : *heroes) {
        if (hero.CardIndex != cardIndex) {
            continue;
        }
        const auto* skill = hero.Skills.Find(skillName);
        return skill != nullptr ? skill->Level : 1;
    }
    return 1;
}

}  // namespace

int SkillData::Get_Level(bool bEnemy, int _pc) const
{
    const ServerInfo* server = ServerInfo::Instance();
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = server->m_EnemyUserInfo.get();
        return levelIn(account != nullptr ? account->PC.get() : nullptr, _pc, SkillName);
    }
    const SC_UserInfo* account = server->m_UserInfo.get();
    return levelIn(account != nullptr ? account->PC.get() : nullptr, _pc, SkillName);
}

float SkillData::Get_Value_perLevel(bool bEnemy, int _pc, bool _nextlevel) const
{
    const int steps = Get_Level(bEnemy, _pc) + (_nextlevel ? 1 : 0);
    return Value1 + Value2 * static_cast<float>(steps);
}

double SkillData::Get_NeedStoneAmount(bool bEnemy, int _pc) const
{
    // At level 11 with MaxLv 100, e is 10, so the exponent below is 1.5 and the last term adds
    // 200.
    const float e = static_cast<float>(Get_Level(bEnemy, _pc) - 1);
    const float m = static_cast<float>(MaxLv);
    const float g = GearMath::PowF(2.0f, e / (m * 0.1f) * 1.5f);
    const float s = ((e + static_cast<float>(BaseStone)) + g) + (e / (m * 0.05f)) * 100.0f;
    const double d = s;
    // Always the player's own relic, also when the cost of an opponent's skill is asked.
    const double r = RelicStat::Get_RelicStat(false, eRelic::Relic_HeroStone);
    // A relic of 100 % or more would make a level-up pay stones.
    return std::max(d + (r * d) / -100.0, 0.0);
}
