#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

/// One board version's entries in board order (value high to low, then seq low to high), kept in
/// memory so that a position, a page and the neighbours of a player cost O(log n) and never a count
/// of rows. The stats table stays the record; the index is rebuilt from it.
class RankBoard {
public:
    /// One entry as the board holds it.
    struct Entry {
        std::string playerId;
        std::int32_t value = 0;
        std::int64_t seq = 0;
    };

    RankBoard();
    ~RankBoard();
    RankBoard(RankBoard&&) noexcept;
    RankBoard& operator=(RankBoard&&) noexcept;

    /// Sets a player's entry (adds it or moves it).
    void put(const std::string& playerId, std::int32_t value, std::int64_t seq);
    /// Removes a player's entry; no-op when absent.
    void erase(const std::string& playerId);
    /// The player's entry, or none.
    std::optional<Entry> find(const std::string& playerId) const;
    /// Entries ordered before (value, seq). O(log n).
    std::int64_t ahead(std::int32_t value, std::int64_t seq) const;
    /// Up to `limit` entries from 0-based position `offset`. O(log n + limit).
    std::vector<Entry> page(std::int64_t offset, std::int64_t limit) const;
    /// Number of entries.
    std::int64_t size() const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

/// The rank boards of every (board name, version) held in memory, with an undo log so that a
/// storage transaction that rolls back leaves the boards as they were.
class RankIndex {
public:
    /// The board of `name` at `version`, or null when it is not held.
    RankBoard* board(const std::string& name, std::int64_t version);
    /// The board, created empty when not held. Creating a newer version of a name lets go of all but
    /// the previous newest version of that name (old weeks are no longer read).
    RankBoard& make(const std::string& name, std::int64_t version);

    /// Sets a player's entry and remembers the old one for rollback().
    void put(const std::string& name, std::int64_t version, const std::string& playerId, std::int32_t value,
             std::int64_t seq);
    /// A point in the undo log to roll back to (one call's share of a shared transaction).
    size_t mark() const { return undo_.size(); }
    /// Undoes the put()s made since `mark` (that share rolled back to its savepoint).
    void rollbackTo(size_t mark);
    /// Forgets the undo log (the transaction committed).
    void commit();
    /// Undoes every put() since the last commit() (the transaction rolled back). A board let go of
    /// meanwhile is skipped: its rows are read again from the table when next needed.
    void rollback();
    /// Drops every board (before a rebuild).
    void clear();
    /// Of (name, version) pairs sorted by name then version, those a rebuild loads: the newest two
    /// versions of each name (older weeks are read only when a call asks for them).
    static std::vector<std::pair<std::string, std::int64_t>> newestTwo(
        const std::vector<std::pair<std::string, std::int64_t>>& versions);

private:
    struct Undo {
        std::string name;
        std::int64_t version = 0;
        std::string playerId;
        std::optional<RankBoard::Entry> before;
    };

    std::map<std::pair<std::string, std::int64_t>, RankBoard> boards_;
    std::vector<Undo> undo_;
};

}  // namespace server
