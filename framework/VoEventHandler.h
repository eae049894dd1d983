#pragma once
// One handler of a VoEvent.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/Object.h"
#include "framework/EventArgs.h"

/// An action on (sender, argument) with the signature text of its method (return type, method name
/// and parameter types, without the owning object), which VoEvent's duplicate control compares.
/// Two handlers are equal when they have the same target and the same method.
class VoEventHandler {
public:
    using Callback = engine::Action<engine::Object*, const EventArgsPtr&>;

    /// A null handler.
    VoEventHandler() = default;
    VoEventHandler(std::nullptr_t) {}

    /// A method of an object; `methodName` names the method in the signature text. Null for a null target.
    template <class T>
    VoEventHandler(T* target, void (T::*method)(engine::Object*, const EventArgsPtr&), std::string_view methodName)
        : callback_(target, method), signature_(signatureOf(methodName))
    {
    }
    template <class T>
    VoEventHandler(T* target, void (T::*method)(engine::Object*, const EventArgsPtr&) const, std::string_view methodName)
        : callback_(target, method), signature_(signatureOf(methodName))
    {
    }
    /// A lambda or free function: a method of its own, so its signature text is unique to it and its copies.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, VoEventHandler> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                std::is_invocable_v<F&, engine::Object*, const EventArgsPtr&>>>
    VoEventHandler(F&& f)
        : callback_(std::forward<F>(f)), signature_(signatureOf("<lambda" + std::to_string(nextLambdaId()) + ">"))
    {
    }

    /// Calls the handler (nothing for a null one or a destroyed target).
    void operator()(engine::Object* sender, const EventArgsPtr& args) const { callback_(sender, args); }
    /// True when there is something to call.
    explicit operator bool() const { return static_cast<bool>(callback_); }
    /// Same target and same method.
    bool operator==(const VoEventHandler& other) const { return callback_ == other.callback_; }

    /// "Void Name(Object, EventArgs)".
    const std::string& signature() const { return signature_; }
    const Callback& callback() const { return callback_; }

private:
    static std::string signatureOf(std::string_view methodName)
    {
        return "Void " + std::string(methodName) + "(Object, EventArgs)";
    }
    static std::uint64_t nextLambdaId()
    {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    Callback callback_;
    std::string signature_;
};
