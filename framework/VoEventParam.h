#pragma once
// The event argument that carries one typed value.

#include <utility>

#include "framework/EventArgs.h"

/// An event argument carrying a value of T.
template <class T>
class VoEventParam : public EventArgs {
public:
    explicit VoEventParam(T value) : epData(std::move(value)) {}

    /// The carried value.
    const T& GetData() const { return epData; }

    T epData;
};
