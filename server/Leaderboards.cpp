/*
 * Checks posted statistic values and writes leaderboard pages as compact JSON text. A post or a
 * read first resolves the statistic to a version and next reset, and that version then selects the
 * rows. Posting a changed value takes the next number from a stored counter, which settles the
 * order among equal values. Reads open the list, append rows in board order while counting
 * positions, and close it with the version, so these steps must keep that order. Storage is
 * reached through the caller's transaction.
 */
#include "server/Leaderboards.h"

#include <algorithm>
#include <cstdlib>

#include "server/DocumentMembers.h"
#include "server/JsonArgs.h"
#include "server/ServiceErrors.h"
#include "server/WireTime.h"

namespace server {

namespace {

constexpr const char* SeqKey = "stat_seq";

// Packs the three numbers into one that sorts by repeat, then chapter, then stage, as long as
// chapter and stage stay below 10,000. Repeat 2, chapter 3, stage 4 gives 200,030,004.
std::int64_t stagePoint(std::int64_t repeat, std::int64_t chapter, std::int64_t stage)
{
    return repeat * 100'000'000 + chapter * 10'000 + stage;
}

// A missing member or one that fails the integer check counts as 0, so a damaged document lowers
// the allowed maximum and does not throw.
std::int64_t intMember(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !JsonArgs::isInteger(*it, 0, 1'000'000)) {
        return 0;
    }
    return it->get<std::int64_t>();
}

// Appends a JSON string as the library writes it (bytes that are not UTF-8 replaced).
void appendQuoted(std::string& out, const std::string& text)
{
    out += nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Appends one entry {PlayerId, DisplayName, Position, StatValue}, after a comma unless it is the first.
void entry(std::string& out, const StatRecord& row, std::int64_t position)
{
    // The last character tells whether an entry came before: the opened list ends in '[', a
    // written entry in '}'. The text must not be empty here.
    out += out.back() == '[' ? "{\"PlayerId\":" : ",{\"PlayerId\":";
    appendQuoted(out, row.playerId);
    out += ",\"DisplayName\":";
    appendQuoted(out, row.displayName);
    out += ",\"Position\":";
    out += std::to_string(position);
    out += ",\"StatValue\":";
    out += std::to_string(row.value);
    out += '}';
}

std::string openEntries(std::int64_t count)
{
    std::string out;
    out.reserve(static_cast<size_t>(count) * 96 + 128);
    out = "{\"Leaderboard\":[";
    return out;
}

}  // namespace

std::pair<std::int64_t, std::int64_t> Leaderboards::board(StorageTransaction& tx, const std::string& statistic,
                                                          std::int64_t nowMillis) const
{
    if (statistic == Seasons::WeeklyBoard) {
        const DuelSeason season = seasons_.duel(tx, nowMillis);
        return {season.version, season.nextResetMillis};
    }
    if (statistic == StageBoard) {
        return {0, -1};
    }
    throw ArgumentError("unknown statistic");
}

bool Leaderboards::stageAllowed(StorageTransaction& tx, const std::string& playerId, std::int64_t value)
{
    std::int64_t repeat = 1;
    std::int64_t chapter = 1;
    std::int64_t stage = 1;
    if (const auto common = tx.member(playerId, std::string(DocumentMembers::Common))) {
        const auto object = nlohmann::ordered_json::parse(common->value, nullptr, false);
        if (object.is_object()) {
            repeat = intMember(object, "MaxRepeat");
            chapter = intMember(object, "MaxChapter");
            stage = intMember(object, "MaxStage");
        }
    }
    // With stored maxima 1, 5, 10, values up to 100,050,010 pass, and beyond that just
    // 100,050,011, 100,060,001 and 200,010,001.
    return value <= stagePoint(repeat, chapter, stage) || value == stagePoint(repeat, chapter, stage + 1) ||
           value == stagePoint(repeat, chapter + 1, 1) || value == stagePoint(repeat + 1, 1, 1);
}

Leaderboards::Json Leaderboards::update(StorageTransaction& tx, const std::string& playerId,
                                        const std::string& statistic, std::int32_t value,
                                        std::int64_t nowMillis) const
{
    const std::int64_t version = board(tx, statistic, nowMillis).first;
    if (value < 0) {
        throw ArgumentError("statistic values must not be negative");
    }
    if (statistic == StageBoard && !stageAllowed(tx, playerId, value)) {
        throw ArgumentError("Best Stage value is above the stored stage maxima");
    }
    const auto stored = tx.stat(statistic, version, playerId);
    if (statistic == Seasons::WeeklyBoard) {
        // From a stored 1030 the values 955 to 1105 pass. With none or 0 stored, 0 to 75 pass as
        // well as 925 to 1075.
        const std::int64_t from = stored ? stored->value : 0;
        const auto near = [value](std::int64_t base) { return std::abs(value - base) <= MaxDuelStep; };
        if (!near(from) && !(from == 0 && near(StartDuelPoints))) {
            throw ArgumentError("WeeklyPvP may change by at most 75 points from the stored value");
        }
    }
    if (!stored || stored->value != value) {
        // A changed value queues behind those who reached it earlier; an unchanged one keeps its place.
        const auto text = tx.meta(SeqKey);
        // The counter is shared by both statistics and gives 1 first when no meta text exists.
        const std::int64_t seq = (text ? std::stoll(*text) : 0) + 1;
        tx.setMeta(SeqKey, std::to_string(seq));
        tx.putStat(statistic, version, playerId, value, seq);
    }
    return {{"StatisticName", statistic}, {"Value", value}, {"Version", version}};
}

std::string Leaderboards::reply(std::string out, std::int64_t version, std::int64_t nextReset)
{
    out += "],\"Version\":";
    out += std::to_string(version);
    if (nextReset >= 0) {
        out += ",\"NextReset\":";
        appendQuoted(out, WireTime::format(nextReset));
    }
    out += '}';
    return out;
}

std::string Leaderboards::page(StorageTransaction& tx, const std::string& statistic, std::int64_t start,
                               std::int64_t count, std::int64_t nowMillis) const
{
    const auto [version, nextReset] = board(tx, statistic, nowMillis);
    std::string entries = openEntries(count);
    std::int64_t position = start;
    // Positions are counted here, not read from storage, so this relies on rows coming in board
    // order from start.
    for (const StatRecord& row : tx.statPage(statistic, version, start, count)) {
        entry(entries, row, position++);
    }
    return reply(std::move(entries), version, nextReset);
}

std::string Leaderboards::around(StorageTransaction& tx, const std::string& statistic,
                                 const std::string& playerId, std::int64_t count, std::int64_t nowMillis) const
{
    const auto [version, nextReset] = board(tx, statistic, nowMillis);
    const std::int64_t total = tx.statCount(statistic, version);
    auto own = tx.stat(statistic, version, playerId);
    std::int64_t position = 0;
    std::int64_t size = total;
    if (own) {
        // The number of rows ahead is the 0-based position; seq is needed because equal values are
        // told apart by it.
        position = tx.statsAhead(statistic, version, own->value, own->seq);
    } else {
        // Not on the board this version: shown last with 0, like a fresh week's player.
        const auto player = tx.player(playerId);
        if (!player) {
            throw ServiceError(404, "PlayerNotFound", "no such player");
        }
        // This row exists in the reply alone; nothing is stored. Its position is one past the last
        // stored row, so the size grows by one.
        own = StatRecord{playerId, player->displayName, 0, 0};
        position = total;
        size = total + 1;
    }
    // The window starts half a count above the player and is pushed back inside the board. With 10
    // rows and count 5, position 4 starts at 2, position 0 at 0, and position 9 at 5, with 4 rows
    // before and none after. The inner max keeps the upper bound from falling below 0 on a board
    // shorter than count, as clamp requires.
    const std::int64_t first = std::clamp(position - count / 2, std::int64_t{0}, std::max<std::int64_t>(0, size - count));
    const std::int64_t before = position - first;
    const std::int64_t after = std::min(count - 1 - before, size - 1 - position);
    std::string entries = openEntries(count);
    std::int64_t at = first;
    if (before > 0) {
        // A ranked player has a place that statsBefore can look back from. An unlisted one matches
        // no stored row, so the last rows are fetched by position: with 10 rows and 4 before, from
        // 6.
        const std::vector<StatRecord> rows = position < total
                                                 ? tx.statsBefore(statistic, version, own->value, own->seq, before)
                                                 : tx.statPage(statistic, version, total - before, before);
        for (const StatRecord& row : rows) {
            entry(entries, row, at++);
        }
    }
    entry(entries, *own, at++);
    if (after > 0 && position < total) {
        for (const StatRecord& row : tx.statsAfter(statistic, version, own->value, own->seq, after)) {
            entry(entries, row, at++);
        }
    }
    return reply(std::move(entries), version, nextReset);
}

}  // namespace server
