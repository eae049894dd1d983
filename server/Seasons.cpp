/*
 * Keeps the duel week and the pass season as texts in the storage's meta entries and moves them on
 * when a call finds that their end has passed. duel() closes a finished week by recording its
 * version, and settle() later turns that closed board into one player's stored result. Both work
 * in the caller's transaction, so the version, the closed mark and the player's result are written
 * with the rest of that call.
 */
#include "server/Seasons.h"

#include <string>

#include "server/DocumentMembers.h"
#include "server/WireTime.h"

namespace server {

namespace {

constexpr const char* DuelVersionKey = "duel_version";
constexpr const char* DuelResetKey = "duel_next_reset_ms";
constexpr const char* DuelClosedKey = "duel_closed_version";
constexpr const char* PassSeasonKey = "pass_season";
constexpr const char* PassEndKey = "pass_end_ms";

// An absent or unparsable entry yields def instead of failing the call.
std::int64_t readNumber(StorageTransaction& tx, const char* key, std::int64_t def)
{
    const auto text = tx.meta(key);
    if (!text) {
        return def;
    }
    try {
        return std::stoll(*text);
    } catch (const std::exception&) {
        return def;
    }
}

}  // namespace

DuelSeason Seasons::duel(StorageTransaction& tx, std::int64_t nowMillis) const
{
    DuelSeason season;
    if (!tx.meta(DuelVersionKey)) {
        season.version = 1;
        season.nextResetMillis = WireTime::nextWeekly(nowMillis, config_.weeklyResetDay, config_.weeklyResetHour);
        tx.setMeta(DuelVersionKey, std::to_string(season.version));
        tx.setMeta(DuelResetKey, std::to_string(season.nextResetMillis));
        return season;
    }
    season.version = readNumber(tx, DuelVersionKey, 1);
    season.nextResetMillis = readNumber(tx, DuelResetKey, nowMillis);
    if (nowMillis < season.nextResetMillis) {
        return season;
    }
    // Stored version 5 with a reset 10 days overdue gives 5 + 1 + 1 = 7, as one further whole week
    // has passed.
    DuelSeason next;
    // Weeks nobody called in still count, so the version stays a week number.
    next.version = season.version + 1 + (nowMillis - season.nextResetMillis) / WireTime::WeekMillis;
    next.nextResetMillis = WireTime::nextWeekly(nowMillis, config_.weeklyResetDay, config_.weeklyResetHour);
    close(tx, season, next);
    return next;
}

DuelSeason Seasons::rollOver(StorageTransaction& tx, std::int64_t nowMillis) const
{
    // A reset already due is applied first, so the week ended here is the current one.
    const DuelSeason season = duel(tx, nowMillis);
    DuelSeason next = season;
    next.version += 1;
    close(tx, season, next);
    return next;
}

void Seasons::close(StorageTransaction& tx, const DuelSeason& ending, const DuelSeason& next) const
{
    tx.setMeta(DuelClosedKey, std::to_string(ending.version));
    tx.setMeta(DuelVersionKey, std::to_string(next.version));
    tx.setMeta(DuelResetKey, std::to_string(next.nextResetMillis));
}

void Seasons::settle(StorageTransaction& tx, const std::string& playerId, std::int64_t nowMillis) const
{
    // Called for its effect: a week that has just run out must be closed before the closed version
    // is read.
    duel(tx, nowMillis);
    const std::int64_t closed = readNumber(tx, DuelClosedKey, 0);
    if (closed <= 0 || tx.duelSettled(playerId) >= closed) {
        return;
    }
    const std::string point(DocumentMembers::NewPvPPoint);
    const std::string rank(DocumentMembers::NewPvPRank);
    const std::string display(DocumentMembers::PvPRewardDisplay);
    if (const auto entry = tx.stat(WeeklyBoard, closed, playerId)) {
        // Places start at 1, so the entry with nobody ahead gets 1.
        const std::int64_t place = tx.statsAhead(WeeklyBoard, closed, entry->value, entry->seq) + 1;
        tx.putMember(playerId, point, false, std::to_string(entry->value), std::nullopt, nowMillis);
        tx.putMember(playerId, rank, false, std::to_string(place), std::nullopt, nowMillis);
        tx.putMember(playerId, display, false, "true", std::nullopt, nowMillis);
    } else {
        tx.deleteMember(playerId, point);
        tx.deleteMember(playerId, rank);
        tx.deleteMember(playerId, display);
    }
    // Marked for absentees too, so the next call returns early until another week closes.
    tx.setDuelSettled(playerId, closed);
}

PassSeason Seasons::pass(StorageTransaction& tx, std::int64_t nowMillis) const
{
    const std::int64_t length = config_.seasonPassDays * WireTime::DayMillis;
    PassSeason season;
    if (!tx.meta(PassSeasonKey)) {
        // The first season ends on a midnight (UTC) one season length after the first start.
        season.season = 1;
        season.endMillis = (nowMillis / WireTime::DayMillis) * WireTime::DayMillis + length;
        setPass(tx, season);
        return season;
    }
    season.season = readNumber(tx, PassSeasonKey, 1);
    season.endMillis = readNumber(tx, PassEndKey, nowMillis + length);
    if (nowMillis < season.endMillis) {
        return season;
    }
    // With a 28-day length and an end 30 days past, passed is 2 and the end moves 56 days, to 26
    // days from now. A call exactly at the end already counts as the next season.
    const std::int64_t passed = 1 + (nowMillis - season.endMillis) / length;
    season.season += passed;
    season.endMillis += passed * length;
    setPass(tx, season);
    return season;
}

void Seasons::setPass(StorageTransaction& tx, const PassSeason& season) const
{
    tx.setMeta(PassSeasonKey, std::to_string(season.season));
    tx.setMeta(PassEndKey, std::to_string(season.endMillis));
}

}  // namespace server
