#include "engine/core/TransformMoves.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

TransformMoves::Reader::Reader(TransformMoves& moves) : moves_(&moves), next_(moves.end())
{
    // What is listed so far counts as read, so that a move from now on lists again for this reader too.
    moves.readEnd_ = next_;
    moves.readers_.push_back(this);
}

TransformMoves::Reader::~Reader()
{
    TransformMoves& moves = *moves_;
    std::erase(moves.readers_, this);
    if (moves.readers_.empty()) {
        // Nobody reads: nothing stays listed, and nothing is listed until a reader comes.
        for (Transform* t : moves.entries_) {
            if (t != nullptr) {
                t->movedAt_ = Transform::NotListed;
            }
        }
        moves.base_ = moves.end();
        moves.entries_.clear();
        moves.readEnd_ = moves.base_;
    } else {
        moves.trim();
    }
}

int TransformMoves::pendingCount() const
{
    std::uint64_t from = end();
    for (const Reader* r : readers_) {
        from = std::min(from, r->next_);
    }
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(from - base_);
    return static_cast<int>(std::count_if(first, entries_.end(), [](const Transform* t) { return t != nullptr; }));
}

void TransformMoves::setFollowed(Transform& t, bool followed)
{
    if (t.followed_ == followed) {
        return;
    }
    t.followed_ = followed;
    const int count = followed ? 1 : -1;
    t.followedBelow_ += count;
    t.addFollowedAbove(count);
}

void TransformMoves::noteMoved(Transform& t)
{
    // A switched-off subtree is not read (its colliders are out of the physics world); it is listed
    // object by object when it is switched on again.
    if (readers_.empty() || !t.owner_->activeInHierarchy()) {
        return;
    }
    if (t.followed_) {
        list(t);
    }
    // Followed descendants are looked at even when `t` was listed already: one may have started being
    // followed since.
    for (Transform* child : t.children_) {
        if (child->followedBelow_ > 0) {
            noteMoved(*child);
        }
    }
}

void TransformMoves::noteSwitchedOn(Transform& t)
{
    if (!readers_.empty() && t.followed_) {
        list(t);
    }
}

void TransformMoves::list(Transform& t)
{
    if (t.movedAt_ != Transform::NotListed && t.movedAt_ >= readEnd_) {
        return;
    }
    if (t.movedAt_ != Transform::NotListed && t.movedAt_ >= base_) {
        entries_[static_cast<std::size_t>(t.movedAt_ - base_)] = nullptr;
    }
    t.movedAt_ = end();
    entries_.push_back(&t);
}

void TransformMoves::forget(Transform& t)
{
    if (t.movedAt_ != Transform::NotListed && t.movedAt_ >= base_ && t.movedAt_ < end()) {
        entries_[static_cast<std::size_t>(t.movedAt_ - base_)] = nullptr;
    }
    t.movedAt_ = Transform::NotListed;
}

void TransformMoves::trim()
{
    std::uint64_t from = end();
    for (const Reader* r : readers_) {
        from = std::min(from, r->next_);
    }
    if (from == end()) {
        base_ = from;
        entries_.clear();
    } else if (2 * (from - base_) > entries_.size()) {
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(from - base_));
        base_ = from;
    }
}

}  // namespace engine
