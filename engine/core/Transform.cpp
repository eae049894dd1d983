/*
 * Works out world placement by walking up the parent links on each call, and turns world-space
 * requests back into local values before storing them. The move and turn methods end in the
 * header's setLocalPosition or assignRotation, which ignore equal values and otherwise stamp the
 * change and note the move. Re-parenting, sibling lists and the list of moved transforms belong to
 * the world reached through owner_.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform::~Transform()
{
    // The owner must still be able to reach its world here if this transform is on the move list.
    if (movedAt_ != NotListed) {
        owner_->world().transformMoves().forget(*this);
    }
}

void Transform::listMoved()
{
    owner_->world().transformMoves().noteMoved(*this);
}

void Transform::setPosition(Vector3 p)
{
    setLocalPosition(parent_ != nullptr ? parent_->inverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const
{
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q)
{
    // rotation() is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    assignRotation((parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized());
}

Vector3 Transform::lossyScale() const
{
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

namespace {

// Zero maps to zero, so an axis flattened by zero scale gives local coordinate 0 instead of
// infinity or NaN.
float safeInverse(float v)
{
    return v != 0.0f ? 1.0f / v : 0.0f;
}

}  // namespace

// Undoes transformPoint in reverse, outermost ancestor first. For a root at (1,0,0), unrotated
// with scale 2, world (5,0,0) becomes (4,0,0), then (2,0,0).
Vector3 Transform::inverseTransformPoint(Vector3 p) const
{
    const Vector3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(p) : p;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return Vector3::Scale(unrotated, {safeInverse(localScale_.x), safeInverse(localScale_.y), safeInverse(localScale_.z)});
}

Vector3 Transform::transformVector(Vector3 v) const
{
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ != nullptr ? parent_->transformVector(inParent) : inParent;
}

void Transform::translate(Vector3 delta, Space space)
{
    if (space == Space::Self) {
        setPosition(position() + transformDirection(delta));
    } else {
        setPosition(position() + delta);
    }
}

void Transform::rotate(Vector3 euler, Space space)
{
    const Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vector3 axis, float angle, Space space)
{
    const Vector3 worldAxis = space == Space::Self ? transformDirection(axis) : axis;
    setRotation(Quaternion::AngleAxis(angle, worldAxis) * rotation());
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp)
{
    const Vector3 dir = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation is kept.
    if (dir.sqrMagnitude() > 0.0f) {
        setRotation(Quaternion::LookRotation(dir, worldUp));
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays)
{
    owner_->world().reparent(*this, parent, worldPositionStays);
}

void Transform::markSubtreeChanged()
{
    // Ancestors of a transform stamped in this window are stamped already, so the walk stops there.
    const std::uint64_t now = s_epoch;
    s_lastChange = now;
    // relinked() zeroes subtreeChanged_ first, so this walk reaches new ancestors even within the
    // same window.
    for (Transform* t = this; t != nullptr && t->subtreeChanged_ != now; t = t->parent_) {
        t->subtreeChanged_ = now;
    }
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

int Transform::getSiblingIndex() const
{
    auto& siblings = owner_->world().siblingsOf(const_cast<Transform&>(*this));
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // A transform missing from the list also reads as 0.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::setSiblingIndex(int index)
{
    auto& siblings = owner_->world().siblingsOf(*this);
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) {
        return;
    }
    siblings.erase(it);
    // Clamped after the removal: in [A, B, C], moving A to 3 becomes 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    markSubtreeChanged();
}

void Transform::setAsLastSibling()
{
    setSiblingIndex(static_cast<int>(owner_->world().siblingsOf(*this).size()));
}

Transform* Transform::find(std::string_view nameOrPath) const
{
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_->isDestroyed() || child->owner_->name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child;
        }
        // A failed descent goes on to the next child of the same name.
        if (Transform* found = child->find(nameOrPath.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
