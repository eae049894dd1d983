#pragma once
// Callables with an optional bound target, comparable by target and method.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
/// A fresh identity for each lambda or functor wrapped into an action.
std::uint64_t nextActionId();
}  // namespace detail

/// A callable with an optional bound target.
/// Bound to an engine object, it can tell whether that target was destroyed and then does nothing
/// when called. Two actions are equal when they have the same target and the same method; an action
/// made from a lambda equals only its own copies.
template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}

    /// Wraps a lambda, functor or free function (no engine target: never counts as destroyed).
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> &&
                                                  !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                  std::is_invocable_v<F&, Args...>>>
    Action(F&& f)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            if (f == nullptr) {
                return;
            }
            target_ = reinterpret_cast<const void*>(f);
            method_ = &typeid(D);
        } else {
            lambdaId_ = detail::nextActionId();
        }
        fn_ = std::forward<F>(f);
    }

    /// Binds a member function to an object. An engine object target is tested for destruction.
    template <class T, class R, class... P>
    Action(T* target, R (T::*method)(P...))
    {
        bindMember(target, method);
    }
    template <class T, class R, class... P>
    Action(T* target, R (T::*method)(P...) const)
    {
        bindMember(target, method);
    }

    /// Calls the action; a bound method of a destroyed target is not called.
    void operator()(Args... args) const
    {
        if (!fn_ || isTargetDestroyed()) {
            return;
        }
        fn_(std::forward<Args>(args)...);
    }

    /// True when the action holds something to call.
    explicit operator bool() const { return static_cast<bool>(fn_); }
    /// True when the action is bound to an engine object that has been destroyed.
    bool isTargetDestroyed() const { return engineTarget_ && !engineTarget_->alive; }
    /// True when bound to an engine object (alive or not).
    bool hasEngineTarget() const { return static_cast<bool>(engineTarget_); }
    /// The bound target's address, or null for lambdas and free functions.
    const void* target() const { return bound_ ? target_ : nullptr; }

    /// Same target and same method (or the same lambda).
    bool operator==(const Action& o) const
    {
        if (!fn_ || !o.fn_) {
            return !fn_ && !o.fn_;
        }
        if (lambdaId_ != 0 || o.lambdaId_ != 0) {
            return lambdaId_ == o.lambdaId_;
        }
        return target_ == o.target_ && method_ != nullptr && o.method_ != nullptr && *method_ == *o.method_ &&
               methodBytes_ == o.methodBytes_;
    }
    bool operator!=(const Action& o) const { return !(*this == o); }
    bool operator==(std::nullptr_t) const { return !fn_; }

private:
    template <class T, class M>
    void bindMember(T* target, M method)
    {
        if (target == nullptr || method == nullptr) {
            return;
        }
        static_assert(sizeof(M) <= sizeof(methodBytes_), "member pointer too large");
        std::memcpy(methodBytes_.data(), &method, sizeof(M));
        method_ = &typeid(M);
        target_ = static_cast<const void*>(target);
        bound_ = true;
        if constexpr (std::is_base_of_v<Object, T>) {
            engineTarget_ = static_cast<const Object*>(target)->control();
        }
        fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }

    std::function<void(Args...)> fn_;
    std::shared_ptr<ObjectControl> engineTarget_;
    const void* target_ = nullptr;
    const std::type_info* method_ = nullptr;
    std::array<unsigned char, 16> methodBytes_{};
    std::uint64_t lambdaId_ = 0;
    bool bound_ = false;
};

}  // namespace engine
