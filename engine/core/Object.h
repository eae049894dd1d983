#pragma once
// Base of every engine object that a weak handle can point at.

#include <memory>

namespace engine {

class Object;

/// Shared liveness record of one object; weak handles keep it, not the object.
struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
};

/// An engine object: scene objects, components and assets.
class Object {
public:
    Object();
    /// A copy is a new object with its own liveness.
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    /// True once the object has been destroyed (also while its destruction is pending).
    bool isDestroyed() const { return destroyed_; }
    /// The liveness record shared with weak handles.
    const std::shared_ptr<ObjectControl>& control() const { return control_; }

protected:
    friend class World;
    /// Marks the object destroyed: every handle reads null from now on.
    void markDestroyed()
    {
        control_->alive = false;
        destroyed_ = true;
    }

private:
    std::shared_ptr<ObjectControl> control_;
    // The record's flag, kept here as well: asking a live object needs no trip to its record.
    bool destroyed_ = false;
};

/// True when the object is absent or destroyed.
inline bool isGone(const Object* o)
{
    return o == nullptr || o->isDestroyed();
}

}  // namespace engine
