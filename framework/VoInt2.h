#pragma once
// A pair of integers.

#include "framework/VoPair.h"

/// Two integers, read-only once made.
class VoInt2 {
public:
    /// (0, 0).
    VoInt2();
    VoInt2(int _Value1, int _Value2);

    /// Resets the pair to (0, 0).
    void Initialize();

    int Value1() const { return pData.Value1; }
    int Value2() const { return pData.Value2; }

private:
    VoPair<int, int> pData;
};
