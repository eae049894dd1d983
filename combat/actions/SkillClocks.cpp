/*
 * Reads and advances per-skill clocks and turns them into cool-down figures. The three static
 * helpers share one ready test, so button and cast logic built on them cannot disagree by
 * rounding.
 */
#include "combat/actions/SkillClocks.h"

#include <algorithm>

float SkillClocks::Elapsed(eSkill skill) const
{
    if (inTable(skill)) {
        return table_[static_cast<std::size_t>(static_cast<int>(skill) - FirstId)].elapsed;
    }
    // Looks up without inserting, so asking about an uncounted skill adds no map entry.
    const auto it = others_.find(skill);
    return it != others_.end() ? it->second.elapsed : 0.0f;
}

void SkillClocks::Advance(eSkill skill, float seconds)
{
    clock(skill).elapsed += seconds;
}

void SkillClocks::Restart(eSkill skill)
{
    clock(skill).elapsed = 0.0f;
}

float SkillClocks::EffectiveCoolTime(float coolTime, float reduction, float step)
{
    // A cool-down of 10 cut by 12 with a step of 0.02 gives 0.02.
    return std::max(coolTime - reduction, step);
}

float SkillClocks::Readiness(float elapsed, float effectiveCoolTime)
{
    const float f = elapsed / effectiveCoolTime;
    // With 4.99995 of 5 seconds elapsed the slack makes it ready, and 0.99999 is raised to 1.
    return IsReady(elapsed, effectiveCoolTime) ? std::max(f, 1.0f) : f;
}

float SkillClocks::TimeLeft(float elapsed, float effectiveCoolTime)
{
    const float left = effectiveCoolTime - elapsed;
    return IsReady(elapsed, effectiveCoolTime) ? std::min(left, 0.0f) : left;
}
