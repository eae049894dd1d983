/*
 * Answers leaderboard reads from the in-memory board that rankBoard() supplies, and adds display
 * names at the end. Counts and positions come straight from the board; row results pass through
 * named(), which joins entries to names by index. The two neighbour reads first turn (value, seq)
 * into a position with ahead() and then take a page from there, so that key need not belong to an
 * entry.
 */
#include "server/RankedTransaction.h"

#include <algorithm>

namespace server {

std::vector<StatRecord> RankedTransaction::named(const std::vector<RankBoard::Entry>& entries)
{
    std::vector<std::string> ids;
    ids.reserve(entries.size());
    for (const RankBoard::Entry& entry : entries) {
        ids.push_back(entry.playerId);
    }
    // One lookup serves the whole page, and an empty page makes none. The result must have one
    // name per id in the same order, since names[i] is paired with entries[i] below.
    const std::vector<std::string> names = ids.empty() ? std::vector<std::string>() : displayNames(ids);
    std::vector<StatRecord> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        rows.push_back({entries[i].playerId, names[i], entries[i].value, entries[i].seq});
    }
    return rows;
}

std::vector<std::string> RankedTransaction::inOrder(const std::vector<std::string>& playerIds,
                                                    const std::unordered_map<std::string, std::string>& byId)
{
    std::vector<std::string> names;
    names.reserve(playerIds.size());
    for (const std::string& id : playerIds) {
        const auto it = byId.find(id);
        // An unknown id still takes a slot, which keeps later names aligned with their ids.
        names.push_back(it != byId.end() ? it->second : std::string());
    }
    return names;
}

std::optional<StatRecord> RankedTransaction::stat(const std::string& board, std::int64_t version,
                                                  const std::string& playerId)
{
    const auto entry = rankBoard(board, version).find(playerId);
    if (!entry) {
        return std::nullopt;
    }
    return named({*entry}).front();
}

std::int64_t RankedTransaction::statCount(const std::string& board, std::int64_t version)
{
    return rankBoard(board, version).size();
}

std::int64_t RankedTransaction::statsAhead(const std::string& board, std::int64_t version, std::int32_t value,
                                           std::int64_t seq)
{
    return rankBoard(board, version).ahead(value, seq);
}

std::vector<StatRecord> RankedTransaction::statPage(const std::string& board, std::int64_t version,
                                                    std::int64_t offset, std::int64_t limit)
{
    return named(rankBoard(board, version).page(offset, limit));
}

std::vector<StatRecord> RankedTransaction::statsBefore(const std::string& board, std::int64_t version,
                                                       std::int32_t value, std::int64_t seq, std::int64_t limit)
{
    const RankBoard& ranks = rankBoard(board, version);
    const std::int64_t end = ranks.ahead(value, seq);
    // With 3 entries ahead and a limit of 5, first is 0 and page(0, 3) returns just those 3,
    // nearest last.
    const std::int64_t first = std::max<std::int64_t>(0, end - limit);
    return named(ranks.page(first, end - first));
}

std::vector<StatRecord> RankedTransaction::statsAfter(const std::string& board, std::int64_t version,
                                                      std::int32_t value, std::int64_t seq, std::int64_t limit)
{
    // Entries ordered before (value, seq + 1) are those up to and including (value, seq).
    const RankBoard& ranks = rankBoard(board, version);
    // After the last entry the offset equals size(), and page() returns no rows.
    return named(ranks.page(ranks.ahead(value, seq + 1), limit));
}

}  // namespace server
