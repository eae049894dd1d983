#pragma once
// The registered-instance idiom: a class keeps one instance per engine world, read through a weak
// handle, so that a read after the instance's object was destroyed gives null, never a dangling call.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

/// The registered instance of class T in the current world. Main thread only.
template <class T>
class Registered {
public:
    Registered() = delete;

    /// The registered instance, or null (none registered in this world, or it was destroyed).
    static T* get() { return slot().get().get(); }
    /// Registers `instance` in place of any earlier one; null clears the registration.
    static void set(T* instance) { slot().get() = engine::Ref<T>(instance); }
    /// The handle itself, for callers that keep or compare it.
    static engine::Ref<T>& ref() { return slot().get(); }

private:
    static WorldStatic<engine::Ref<T>>& slot()
    {
        static WorldStatic<engine::Ref<T>> instance;
        return instance;
    }
};

/// A registered base of an upper-layer class: the lower layer calls the virtual operations of the
/// derived class through Current(). A derived Awake must call RegisteredBase::Awake first.
template <class Self>
class RegisteredBase : public engine::Component {
public:
    /// The registered object of the current world, or null (none woke yet, or it was destroyed).
    static Self* Current() { return Registered<Self>::get(); }

    /// Registers this object.
    void Awake() override { Registered<Self>::set(static_cast<Self*>(this)); }
};
