#pragma once
// The base of the two side-mode stage rows (time attack and gold raid).

#include <cstdint>

/// A side-mode stage's number; the modes take the row of stage n at position n - 1.
class AdventureDataBase {
public:
    /// The stage's number, from 1; rows come in Index order without gaps.
    int Index = 0;

    /// The main-road progress number of a best repeat, chapter and stage:
    /// (repeat - 1) x 100,000,000 + (chapter - 1) x 10,000 + stage, in 64 bits (a repeat past 21 would
    /// not fit in 32).
    static std::int64_t Get_Progress(int _maxRepeat, int _maxChapter, int _maxStage);
};
