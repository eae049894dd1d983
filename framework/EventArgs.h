#pragma once
// The generic event argument that event handlers receive.

#include <memory>

/// Base of every event argument (VoEventParam<T> carries a typed value).
class EventArgs {
public:
    virtual ~EventArgs() = default;
};

/// An event argument as handlers receive and keep it; null stands for "no argument".
using EventArgsPtr = std::shared_ptr<const EventArgs>;
