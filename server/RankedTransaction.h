#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "server/RankIndex.h"
#include "server/StorageTransaction.h"

namespace server {

/// The leaderboard reads of a storage whose boards live in a RankIndex: positions, pages and
/// neighbours come from the index in O(log n), display names from the storage's players.
class RankedTransaction : public StorageTransaction {
public:
    std::optional<StatRecord> stat(const std::string& board, std::int64_t version, const std::string& playerId) override;
    std::int64_t statCount(const std::string& board, std::int64_t version) override;
    std::int64_t statsAhead(const std::string& board, std::int64_t version, std::int32_t value, std::int64_t seq) override;
    std::vector<StatRecord> statPage(const std::string& board, std::int64_t version, std::int64_t offset,
                                     std::int64_t limit) override;
    std::vector<StatRecord> statsBefore(const std::string& board, std::int64_t version, std::int32_t value,
                                        std::int64_t seq, std::int64_t limit) override;
    std::vector<StatRecord> statsAfter(const std::string& board, std::int64_t version, std::int32_t value,
                                       std::int64_t seq, std::int64_t limit) override;

protected:
    /// The board version as this transaction sees it (read from the table when not held).
    virtual RankBoard& rankBoard(const std::string& board, std::int64_t version) = 0;
    /// The display names of `playerIds`, in their order ("" for an unknown player).
    virtual std::vector<std::string> displayNames(const std::vector<std::string>& playerIds) = 0;

protected:
    /// The names of `playerIds` in their order from a map of id to name ("" for an id not in it).
    static std::vector<std::string> inOrder(const std::vector<std::string>& playerIds,
                                            const std::unordered_map<std::string, std::string>& byId);

private:
    std::vector<StatRecord> named(const std::vector<RankBoard::Entry>& entries);
};

}  // namespace server
