#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class SceneObject;

/// Which space a relative move or turn is given in.
enum class Space { World, Self };

/// The placement of one scene object in its hierarchy.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner), changed_(s_epoch), subtreeChanged_(s_epoch) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    /// Position relative to the parent, in world units.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p)
    {
        if (!same(p, localPosition_)) {
            localPosition_ = p;
            placementChanged();
        }
    }
    /// Rotation relative to the parent.
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) { assignRotation(q.normalized()); }
    /// Local rotation as Euler degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { assignRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s)
    {
        if (!same(s, localScale_)) {
            localScale_ = s;
            placementChanged();
        }
    }

    /// World position.
    Vector3 position() const { return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_; }
    void setPosition(Vector3 p);
    /// World rotation.
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    /// World rotation as Euler degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    /// World direction of the local +z axis.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    /// Turns the object so that its +z axis points along `dir` (world up kept).
    void setForward(Vector3 dir) { setRotation(Quaternion::LookRotation(dir, Vector3::up())); }
    /// World direction of the local +x axis.
    Vector3 right() const { return rotation() * Vector3::right(); }
    /// World direction of the local +y axis.
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Local point to world point (scale, rotation and position applied up the hierarchy).
    Vector3 transformPoint(Vector3 p) const
    {
        for (const Transform* t = this; t != nullptr; t = t->parent_) {
            p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
        }
        return p;
    }
    /// World point to local point.
    Vector3 inverseTransformPoint(Vector3 p) const;
    /// Local direction to world direction (rotation only).
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    /// World direction to local direction (rotation only).
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Local vector to world vector (scale and rotation, no position).
    Vector3 transformVector(Vector3 v) const;

    /// Moves by `delta` in the given space.
    void translate(Vector3 delta, Space space = Space::Self);
    /// Turns by Euler degrees in the given space.
    void rotate(Vector3 euler, Space space = Space::Self);
    /// Turns about an axis through the object's position by `angle` degrees.
    void rotate(Vector3 axis, float angle, Space space = Space::Self);
    /// Turns the +z axis toward a world point.
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    /// The parent, or null for a root object.
    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the object's scene root). Keeps the world placement when worldPositionStays.
    void setParent(Transform* parent, bool worldPositionStays = true);
    /// The top of this object's hierarchy.
    Transform& root();

    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index in sibling order. [Limit: 0 <= index < childCount()]
    Transform* getChild(int index) const { return children_[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Position among the siblings (or among the scene's roots).
    int getSiblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// A direct child by name, or a descendant by a path "A/B/C"; destroyed objects are skipped.
    Transform* find(std::string_view nameOrPath) const;
    /// True when this is `other` or lies below it.
    bool isChildOf(const Transform& other) const;

    // --- change tracking (for the engine areas that follow placements: widget layout, physics) ---
    /// Closes the current change window and returns its stamp: a change made after this call reads as
    /// newer than the stamp.
    static std::uint64_t takeChangeStamp() { return s_epoch++; }
    /// The stamp of the newest change of any transform.
    static std::uint64_t lastChangeStamp() { return s_lastChange; }
    /// True when the world placement may have changed after `stamp`: a change of this transform's local
    /// placement or parent, or of an ancestor's.
    bool placementChangedSince(std::uint64_t stamp) const
    {
        for (const Transform* t = this; t != nullptr; t = t->parent_) {
            if (t->changed_ > stamp) {
                return true;
            }
        }
        return false;
    }
    /// True when something at or below this transform changed after `stamp`: placements, parents, sibling
    /// order, activation, components, or state a component marked with markSubtreeChanged().
    bool subtreeChangedSince(std::uint64_t stamp) const { return subtreeChanged_ > stamp; }
    /// Records a change of state below which the areas that follow changes must look again (a widget's
    /// size or colour, a component enabled); the placement itself counts as unchanged.
    void markSubtreeChanged();

private:
    friend class SceneObject;
    friend class TransformMoves;
    friend class PhysicsWorld;
    friend class World;

    static bool same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    void assignRotation(Quaternion q)
    {
        if (q.x != localRotation_.x || q.y != localRotation_.y || q.z != localRotation_.z || q.w != localRotation_.w) {
            localRotation_ = q;
            placementChanged();
        }
    }
    /// Records a change of parent: the new ancestors are stamped even if this transform was already.
    void relinked()
    {
        subtreeChanged_ = 0;
        placementChanged();
    }
    /// Records a change of this transform's local placement or parent.
    void placementChanged()
    {
        changed_ = s_epoch;
        markSubtreeChanged();
        noteMoved();
    }
    /// Puts this transform and its followed descendants on the world's list of moved transforms (none to put
    /// when nothing at or below it is followed).
    void noteMoved()
    {
        if (followedBelow_ > 0) {
            listMoved();
        }
    }
    void listMoved();
    /// Adds `count` to the followed transforms below each ancestor (a subtree joins or leaves them).
    void addFollowedAbove(int count)
    {
        for (Transform* t = parent_; t != nullptr; t = t->parent_) {
            t->followedBelow_ += count;
        }
    }

    // Stamps are of one process-wide counter: areas compare them to the stamp of their last look.
    static inline std::uint64_t s_epoch = 1;
    static inline std::uint64_t s_lastChange = 1;

    // What a move and the physics sync read and write comes first, side by side, the children last.
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    int colliderSlot_ = -1;  // the physics area's first record of this transform's colliders, -1 for none
    bool followed_ = false;  // the move list's readers want this transform's moves
    int followedBelow_ = 0;  // followed transforms at or below this one
    std::uint64_t changed_;         // stamp of the last change of the local placement or the parent
    std::uint64_t subtreeChanged_;  // stamp of the last change at or below; ancestors hold one at least as new
    static constexpr std::uint64_t NotListed = ~std::uint64_t{0};
    std::uint64_t movedAt_ = NotListed;  // place on the world's list of moved transforms
    std::vector<Transform*> children_;
};

}  // namespace engine
