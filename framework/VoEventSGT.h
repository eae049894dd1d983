#pragma once
// The per-scene event service: wraps values into event arguments, unwraps them, and sends one-off
// events to a single handler.

#include <memory>
#include <typeinfo>

#include "framework/EventArgs.h"
#include "framework/MonoSingleton.h"
#include "framework/VoEvent.h"
#include "framework/VoEventParam.h"

/// The event service (reach it as Single::Event()); created afresh in each scene.
class VoEventSGT : public MonoSingleton<VoEventSGT> {
public:
    /// The service's own event, holding the handler of the last SendEvent.
    VoEvent pEvent;

    /// Replaces the event's handlers with `pObserver` alone and calls it at once with this service as
    /// the sender and no argument. A null handler does nothing.
    void SendEvent(const VoEventHandler& pObserver);
    /// The same, with `pArgs` wrapped in a VoEventParam<T>.
    template <class T>
    void SendEvent(const VoEventHandler& pObserver, const T& pArgs)
    {
        if (!pObserver) {
            return;
        }
        pEvent.Clear();
        pEvent.Add(pObserver, false);
        pEvent.CallBack(this, pArgs);
    }

    /// A new argument carrying `pArgs`.
    template <class T>
    static std::shared_ptr<VoEventParam<T>> PackArgs(const T& pArgs)
    {
        return std::make_shared<VoEventParam<T>>(pArgs);
    }
    /// The value an argument carries: T{} for no argument; throws std::bad_cast (invalid cast) for an
    /// argument that carries another type.
    template <class T>
    static T GetArgs(const EventArgsPtr& pArgs)
    {
        if (!pArgs) {
            return T{};
        }
        const auto* param = dynamic_cast<const VoEventParam<T>*>(pArgs.get());
        if (param == nullptr) {
            throw std::bad_cast();
        }
        return param->GetData();
    }
};
