/*
 * Keeps ranked boards in memory, each as a tree sorted by board order plus a hash map from player
 * to sort key. RankBoard turns a move into an erase and an insert, so both structures must change
 * together. RankIndex holds boards by (name, version) and writes through make(), which may drop
 * old versions, then logs the player's former entry. The caller ends a unit of work with commit(),
 * or replays the log backwards with rollback() or rollbackTo().
 */
#include "server/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <unordered_map>

namespace server {

namespace {

// Board order as an ascending key: the negated value first, then the order of reaching it.
using Key = std::pair<std::int64_t, std::int64_t>;

Key keyOf(std::int32_t value, std::int64_t seq)
{
    // Widening comes before the negation because the lowest 32-bit value has no positive 32-bit
    // counterpart. Value 50 with seq 7 becomes {-50, 7} and sorts ahead of {-30, 2}.
    return {-std::int64_t{value}, seq};
}

}  // namespace

// A red-black tree whose nodes count their subtree, so that rank and select are logarithmic.
struct RankBoard::Tree {
    __gnu_pbds::tree<Key, std::string, std::less<Key>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        order;
    std::unordered_map<std::string, Key> byPlayer;
};

RankBoard::RankBoard() : tree_(std::make_unique<Tree>()) {}
RankBoard::~RankBoard() = default;
RankBoard::RankBoard(RankBoard&&) noexcept = default;
RankBoard& RankBoard::operator=(RankBoard&&) noexcept = default;

void RankBoard::put(const std::string& playerId, std::int32_t value, std::int64_t seq)
{
    const Key key = keyOf(value, seq);
    const auto [it, added] = tree_->byPlayer.try_emplace(playerId, key);
    if (!added) {
        // The tree is searched by key alone, so the old key has to leave it before it->second is
        // overwritten.
        tree_->order.erase(it->second);
        it->second = key;
    }
    tree_->order.insert({key, playerId});
}

void RankBoard::erase(const std::string& playerId)
{
    const auto it = tree_->byPlayer.find(playerId);
    if (it == tree_->byPlayer.end()) {
        return;
    }
    tree_->order.erase(it->second);
    tree_->byPlayer.erase(it);
}

std::optional<RankBoard::Entry> RankBoard::find(const std::string& playerId) const
{
    const auto it = tree_->byPlayer.find(playerId);
    if (it == tree_->byPlayer.end()) {
        return std::nullopt;
    }
    return Entry{playerId, static_cast<std::int32_t>(-it->second.first), it->second.second};
}

std::int64_t RankBoard::ahead(std::int32_t value, std::int64_t seq) const
{
    // Counts the keys strictly smaller than this one, which need not be in the tree itself.
    return static_cast<std::int64_t>(tree_->order.order_of_key(keyOf(value, seq)));
}

std::vector<RankBoard::Entry> RankBoard::page(std::int64_t offset, std::int64_t limit) const
{
    std::vector<Entry> out;
    if (offset < 0 || limit <= 0 || offset >= size()) {
        return out;
    }
    // Capped by what is left, so a huge limit reserves no more than the board can fill.
    out.reserve(static_cast<size_t>(std::min(limit, size() - offset)));
    for (auto it = tree_->order.find_by_order(static_cast<size_t>(offset));
         it != tree_->order.end() && static_cast<std::int64_t>(out.size()) < limit; ++it) {
        out.push_back({it->second, static_cast<std::int32_t>(-it->first.first), it->first.second});
    }
    return out;
}

std::int64_t RankBoard::size() const
{
    return static_cast<std::int64_t>(tree_->order.size());
}

RankBoard* RankIndex::board(const std::string& name, std::int64_t version)
{
    const auto it = boards_.find({name, version});
    return it == boards_.end() ? nullptr : &it->second;
}

RankBoard& RankIndex::make(const std::string& name, std::int64_t version)
{
    if (RankBoard* held = board(name, version)) {
        return *held;
    }
    // Keep the newest held version of this name beside the new one; older weeks go.
    std::vector<std::int64_t> versions;
    for (auto it = boards_.lower_bound({name, INT64_MIN}); it != boards_.end() && it->first.first == name; ++it) {
        versions.push_back(it->first.second);
    }
    // Holding 3 and 4, a new 5 drops 3 and leaves 4 and 5; making 2 instead drops nothing.
    if (!versions.empty() && version > versions.back()) {
        for (size_t i = 0; i + 1 < versions.size(); ++i) {
            boards_.erase({name, versions[i]});
        }
    }
    return boards_[{name, version}];
}

void RankIndex::put(const std::string& name, std::int64_t version, const std::string& playerId, std::int32_t value,
                    std::int64_t seq)
{
    RankBoard& target = make(name, version);
    // Logged before the change, while find() still returns the old entry; none means that undoing
    // is an erase.
    undo_.push_back({name, version, playerId, target.find(playerId)});
    target.put(playerId, value, seq);
}

void RankIndex::commit()
{
    undo_.clear();
}

void RankIndex::rollback()
{
    rollbackTo(0);
}

void RankIndex::rollbackTo(size_t mark)
{
    // Newest first, so a player put twice ends at the entry held before the first put.
    while (undo_.size() > mark) {
        const Undo& last = undo_.back();
        if (RankBoard* target = board(last.name, last.version)) {
            if (last.before) {
                target->put(last.playerId, last.before->value, last.before->seq);
            } else {
                target->erase(last.playerId);
            }
        }
        undo_.pop_back();
    }
}

void RankIndex::clear()
{
    boards_.clear();
    undo_.clear();
}

std::vector<std::pair<std::string, std::int64_t>> RankIndex::newestTwo(
    const std::vector<std::pair<std::string, std::int64_t>>& versions)
{
    std::vector<std::pair<std::string, std::int64_t>> kept;
    for (size_t i = 0; i < versions.size(); ++i) {
        // An entry goes when the one two places on has the same name: of A1, A2, A3, B7 only A1 is
        // dropped.
        if (i + 2 >= versions.size() || versions[i + 2].first != versions[i].first) {
            kept.push_back(versions[i]);
        }
    }
    return kept;
}

}  // namespace server
