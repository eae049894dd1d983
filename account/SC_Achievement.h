#pragma once
// One achievement of the live account (one per purpose).

#include "data/ePurpose.h"

/// An achievement's progress.
class SC_Achievement {
public:
    /// What it counts.
    ePurpose Purpose = ePurpose::MonsterKill;
    /// Running count, never reset between steps.
    int Count = 0;
    /// The achievement step reached (0 before the first claim).
    int Step = 0;

    /// Count += _add. Marks nothing.
    void Add_Count(int _add) { Count += _add; }
    /// Step := Step + 1 clamped to [1, the purpose's achievement rows]; unchanged when the purpose
    /// has no rows (or the table is not loaded). Marks nothing.
    void Set_NextStep();
};
