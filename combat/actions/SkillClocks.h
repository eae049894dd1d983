#pragma once
// A hero body's own skill clocks.
//
// The skill rows of the table are shared by every body that holds the skill (in a duel both sides
// may field the same hero), so the rows keep only the cool-down lengths and each body counts its
// own time since the last cast here.

#include <array>
#include <map>

#include "data/eSkill.h"

/// Seconds since each skill's last cast and its use counter, for one hero body.
class SkillClocks {
public:
    /// Clock sums of the physics step drift by rounding; a clock this close to its length is ready.
    static constexpr float ReadySlack = 1e-4f;

    /// Seconds since the last cast (or since the set-up), 0 for a skill never counted.
    float Elapsed(eSkill skill) const;
    /// The clock of `skill` grows by `seconds`.
    void Advance(eSkill skill, float seconds);
    /// The clock of `skill` starts again at 0.
    void Restart(eSkill skill);
    /// Every clock and counter to 0.
    void ResetAll()
    {
        table_ = {};
        others_.clear();
    }
    /// The skill's use counter (0 until something raises it).
    int& Count(eSkill skill) { return clock(skill).count; }

    /// The cool-down after a reduction of `reduction` seconds: never shorter than one physics step,
    /// so a reduction as long as the cool-down makes the skill ready every step instead of dividing by
    /// zero or a negative length.
    static float EffectiveCoolTime(float coolTime, float reduction, float step);
    static bool IsReady(float elapsed, float effectiveCoolTime) { return elapsed + ReadySlack >= effectiveCoolTime; }
    /// Readiness: elapsed / effective cool-down, at least 1 once ready.
    static float Readiness(float elapsed, float effectiveCoolTime);
    /// Seconds still to run (0 or less once ready: the clock keeps growing until a cast).
    static float TimeLeft(float elapsed, float effectiveCoolTime);

private:
    struct Clock {
        float elapsed = 0.0f;
        int count = 0;
    };
    // The table's skills by id (every step reads them); any other id in the map.
    static constexpr int FirstId = static_cast<int>(eSkill::None);
    static constexpr int IdCount = static_cast<int>(eSkill::Max) - FirstId + 1;
    static bool inTable(eSkill skill)
    {
        const int id = static_cast<int>(skill);
        return id >= FirstId && id < FirstId + IdCount;
    }
    Clock& clock(eSkill skill)
    {
        return inTable(skill) ? table_[static_cast<std::size_t>(static_cast<int>(skill) - FirstId)] : others_[skill];
    }
    std::array<Clock, IdCount> table_{};
    std::map<eSkill, Clock> others_;
};
