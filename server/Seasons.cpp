#include "server/Seasons.h"

#include <string>

#include "server/DocumentMembers.h"
#include "server/WireTime.h"

namespace server {

namespace {

constexpr const char* DuelVersionKey = "duel_version";
constexpr const char* DuelResetKey = "duel_next_reset_ms";
constexpr const char* PassSeasonKey = "pass_season";
constexpr const char* PassEndKey = "pass_end_ms";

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
    settle(tx, season.version, nowMillis);
    // Weeks nobody called in still count, so the version stays a week number.
    season.version += 1 + (nowMillis - season.nextResetMillis) / WireTime::WeekMillis;
    season.nextResetMillis = WireTime::nextWeekly(nowMillis, config_.weeklyResetDay, config_.weeklyResetHour);
    tx.setMeta(DuelVersionKey, std::to_string(season.version));
    tx.setMeta(DuelResetKey, std::to_string(season.nextResetMillis));
    return season;
}

DuelSeason Seasons::rollOver(StorageTransaction& tx, std::int64_t nowMillis) const
{
    DuelSeason season = duel(tx, nowMillis);
    settle(tx, season.version, nowMillis);
    season.version += 1;
    tx.setMeta(DuelVersionKey, std::to_string(season.version));
    return season;
}

void Seasons::settle(StorageTransaction& tx, std::int64_t version, std::int64_t nowMillis) const
{
    const std::int64_t count = tx.statCount(WeeklyBoard, version);
    const std::vector<StatRecord> rows = tx.statPage(WeeklyBoard, version, 0, count);
    std::int64_t place = 1;
    for (const StatRecord& row : rows) {
        tx.putMember(row.playerId, std::string(DocumentMembers::NewPvPPoint), false, std::to_string(row.value),
                     std::nullopt, nowMillis);
        tx.putMember(row.playerId, std::string(DocumentMembers::NewPvPRank), false, std::to_string(place),
                     std::nullopt, nowMillis);
        tx.putMember(row.playerId, std::string(DocumentMembers::PvPRewardDisplay), false, "true", std::nullopt,
                     nowMillis);
        ++place;
    }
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
