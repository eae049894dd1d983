#pragma once
// The transforms of one world whose world placement changed, for the engine areas that follow placements
// (physics), so that they look only at what moved instead of at every transform they hold.

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

/// A list of moved transforms, oldest move first. Only followed transforms are listed (the readers say
/// which: physics follows those holding colliders), so a subtree with none, a page of widgets say, moves
/// without a look here. A followed transform whose local placement or parent changes, or whose ancestor's
/// does, puts itself on the list (its world placement follows). A transform is on the list once: moved
/// again before every reader has seen it, it stays where it is; moved again after a reader has, it goes to
/// the end. A destroyed transform leaves the list. While nobody reads, nothing is listed. Only active
/// objects are listed: a subtree switched off is passed over while it moves, and each of its followed
/// objects is listed when it is switched on again. A transform that starts being followed is listed at its
/// next move: whoever follows it takes its placement as it is then.
class TransformMoves {
public:
    /// One area's place in the list; registered while it lives, starting after the moves made so far.
    class Reader {
    public:
        explicit Reader(TransformMoves& moves);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        /// True when a transform moved since the last read.
        bool hasMoves() const { return moves_->end() > next_; }
        /// Calls `visit(Transform&)` for every transform moved since the last read, each once. `visit` must
        /// not move transforms.
        template <class Visit>
        void read(Visit&& visit);

    private:
        friend class TransformMoves;
        TransformMoves* moves_;
        std::uint64_t next_;  // place in the list of the first move not yet read
    };

    TransformMoves() = default;
    TransformMoves(const TransformMoves&) = delete;
    TransformMoves& operator=(const TransformMoves&) = delete;

    /// Transforms listed and not yet read by every reader (destroyed ones excluded).
    int pendingCount() const;

    /// Starts or stops following `t`'s moves (a no-op when it already is or is not followed).
    static void setFollowed(Transform& t, bool followed);

private:
    friend class Transform;
    friend class World;

    std::uint64_t end() const { return base_ + entries_.size(); }
    /// Lists `t` and its descendants, the active followed ones.
    void noteMoved(Transform& t);
    /// Lists `t` alone when followed: its object has just been switched on (the world calls this for each one).
    void noteSwitchedOn(Transform& t);
    /// Lists `t` unless it is listed where no reader has read yet.
    void list(Transform& t);
    /// Takes `t` off the list (it is being destroyed).
    void forget(Transform& t);
    /// Drops the part of the list every reader has passed.
    void trim();

    std::vector<Transform*> entries_;  // null where a transform moved on or was destroyed
    std::uint64_t base_ = 0;           // list place of entries_[0]
    std::uint64_t readEnd_ = 0;        // the furthest place any reader has read to
    std::vector<Reader*> readers_;
};

template <class Visit>
void TransformMoves::Reader::read(Visit&& visit)
{
    TransformMoves& moves = *moves_;
    const std::uint64_t end = moves.end();
    for (std::uint64_t at = next_; at < end; ++at) {
        if (Transform* t = moves.entries_[static_cast<std::size_t>(at - moves.base_)]) {
            visit(*t);
        }
    }
    next_ = end;
    moves.readEnd_ = end;
    moves.trim();
}

}  // namespace engine
