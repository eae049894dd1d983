#pragma once
// An engine area (physics, navigation, animation, widgets, ...) that takes part in the frame loop.

namespace engine {

class World;

/// Hooks an engine area gets from the frame loop; systems run in the order of their priority.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    /// Lower runs first within each phase.
    virtual int priority() const { return 0; }
    /// Start of the frame, before anything else (input).
    virtual void onInput() {}
    /// After every FixedUpdate of one physics step (collision and trigger events).
    virtual void onPhysicsStep() {}
    /// After the routine phase, before LateUpdate (clip players, followers).
    virtual void onBeforeLateUpdate() {}
    /// After LateUpdate (drawing; nothing headless).
    virtual void onDraw() {}
    /// After end-of-frame waits and deferred destroys.
    virtual void onEndOfFrame() {}

    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace engine
