#pragma once
// The registered in-game driver and HUD as combat sees them, without a type test on every read.

#include "engine/core/Ref.h"

/// `object` as a Derived, or null when it is null or not one. Combat reads the registered driver and
/// HUD many times each physics step while they seldom change, so the type test runs once per object:
/// the answer is kept with a weak handle to the object it was made for, which cannot stand for another
/// object once that one is gone. Main thread only, as the registrations are.
template <class Derived, class Base>
Derived* CachedDowncast(Base* object)
{
    static engine::Ref<Base> asked;
    static Derived* answer = nullptr;
    if (object == nullptr) {
        return nullptr;
    }
    if (asked.get() != object) {
        asked = engine::Ref<Base>(object);
        answer = dynamic_cast<Derived*>(object);
    }
    return answer;
}
