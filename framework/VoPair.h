#pragma once
// A small general-purpose pair of values.

#include <utility>

/// Two values.
template <class T1, class T2>
class VoPair {
public:
    /// Both values at their defaults.
    VoPair() { Initialize(); }
    VoPair(T1 _Value1, T2 _Value2) : Value1(std::move(_Value1)), Value2(std::move(_Value2)) {}

    /// Sets both values to their defaults.
    void Initialize()
    {
        Value1 = T1{};
        Value2 = T2{};
    }

    T1 Value1{};
    T2 Value2{};
};
