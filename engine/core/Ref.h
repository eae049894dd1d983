#pragma once
// Weak handles to engine objects.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak handle to an engine object: reads null from the moment its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target)
    {
        if (target != nullptr) {
            control_ = static_cast<const Object*>(target)->control();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : control_(other.controlBlock()), ptr_(other.unsafeRaw())
    {
    }

    /// The target, or null once it is destroyed.
    T* get() const { return control_ && control_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// True when this handle was made for `target`, also once the handle reads null. [Limit: target is live]
    bool is(const T* target) const
    {
        return control_ && target != nullptr && static_cast<const Object*>(target)->control() == control_;
    }
    /// Forgets the target.
    void reset()
    {
        control_.reset();
        ptr_ = nullptr;
    }

    /// Two handles are equal when they were made for the same object.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return control_ == other.controlBlock();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<ObjectControl>& controlBlock() const { return control_; }
    /// The stored pointer without the liveness test; for identity only, never dereference.
    T* unsafeRaw() const { return ptr_; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace engine
