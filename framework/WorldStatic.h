#pragma once
// Static state of the game's classes, kept per engine world.
//
// The rule for every game class: state shared by all its users for the length of a run (a registered
// instance, a quit flag, a shared generator, a screen size) lives in a WorldStatic, never in a plain static.
// Each engine::World has its own id; the first read in a new world starts again from a default-made
// value, so nothing leaks from one test's world into the next (or from a restarted world). Code,
// constant tables and caches that never change (enumeration names, templates) stay plain statics.

#include <cstdint>
#include <memory>

#include "engine/core/World.h"

/// A value of static state that belongs to the current engine world.
/// Reading it in a world other than the one that last read it gives a fresh `T{}`.
/// Main thread only. [Limit: T default-constructible]
template <class T>
class WorldStatic {
public:
    /// The value for the current world (id 0 stands for "no world").
    T& get()
    {
        const engine::World* world = engine::World::currentOrNull();
        const std::uint64_t id = world != nullptr ? world->id() : 0;
        if (!value_ || id != worldId_) {
            value_ = std::make_unique<T>();
            worldId_ = id;
        }
        return *value_;
    }

private:
    std::unique_ptr<T> value_;
    std::uint64_t worldId_ = 0;
};
