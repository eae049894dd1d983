#pragma once
// The framework's multicast event: a chain of (sender, argument) handlers with duplicate control.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "framework/EventArgs.h"
#include "framework/VoEventHandler.h"
#include "framework/VoEventParam.h"

/// A chain of handlers called in subscription order. A call works on the chain as it was when the
/// call began, so handlers may subscribe and unsubscribe while it runs. Main thread only.
class VoEvent {
public:
    VoEvent();
    /// An event holding one handler, added as by Add(handler, false).
    explicit VoEvent(const VoEventHandler& handler);

    /// Subscribes a handler unless it counts as present: with `bCheckInstance` an equal handler
    /// (same target and method) is present; without it, any handler with the same signature text,
    /// whatever object it is bound to. A null handler is ignored.
    void Add(const VoEventHandler& pObserver, bool bCheckInstance);
    /// Removes an equal recorded handler; nothing when none is recorded.
    void Del(const VoEventHandler& pObserver);
    /// Removes every handler.
    void Clear();
    /// At least one handler is subscribed.
    bool IsAddEvent() const;
    /// An equal handler is subscribed.
    bool IsAddEvent(const VoEventHandler& pObserver) const;

    /// Calls every handler with (pSender, no argument).
    void CallBack(engine::Object* pSender) const;
    /// Calls every handler with (pSender, pArgs).
    void CallBack(engine::Object* pSender, const EventArgsPtr& pArgs) const;
    /// Wraps `pArgs` in a new VoEventParam<T> and calls every handler with it; nothing is made when
    /// no handler is subscribed.
    template <class T, class = std::enable_if_t<!std::is_convertible_v<const T&, EventArgsPtr>>>
    void CallBack(engine::Object* pSender, const T& pArgs) const
    {
        if (!IsAddEvent()) {
            return;
        }
        CallBack(pSender, EventArgsPtr(std::make_shared<VoEventParam<T>>(pArgs)));
    }

private:
    using Chain = std::vector<VoEventHandler>;

    /// The subscribed handlers in order; never changed in place, replaced on every change.
    std::shared_ptr<const Chain> Handler;
    /// Every subscribed handler with its signature text.
    std::vector<std::pair<VoEventHandler, std::string>> dicHandler;
};
