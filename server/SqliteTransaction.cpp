/*
 * Turns each storage operation into one or more SQL statements prepared on the shared
 * SqliteStorage, binding values by number and copying result rows into plain records. The object
 * holds no data itself: known meta values, known display names and the rank index belong to the
 * storage and outlive a single transaction. So a write to data that is also held in memory has to
 * update or drop the copy as well, as setMeta(), setDisplayName() and putStat() do. Reads that
 * find nothing answer with an empty optional, an empty list, false or 0, while updates and deletes
 * that match no row pass silently.
 */
#include "server/SqliteTransaction.h"

#include <unordered_map>

#include "server/SqliteStorage.h"

namespace server {

namespace {

// Limit that displayNames() checks before adding names: 200,000 entries are kept, 200,001 are
// dropped together. One call can still take the map past it by as many names as it looks up.
constexpr size_t MaxKnownNames = 200'000;

// The column order is the contract with readPlayer(), which reads by position, so change both
// together. The trailing space matters because callers append their WHERE clause directly.
constexpr const char* PlayerColumns =
    "SELECT id, credential_lookup, credential_salt, credential_hash, created_ms, last_login_ms, display_name, chat_ban "
    "FROM players ";

// Copies the row the statement stands on, so step() must have returned true first. Positions 0 to
// 7 follow PlayerColumns.
PlayerRecord readPlayer(const SqliteStatement& row)
{
    PlayerRecord player;
    player.id = row.text(0);
    player.credentialLookup = row.text(1);
    player.credentialSalt = row.text(2);
    player.credentialHash = row.text(3);
    player.createdMillis = row.int64(4);
    // NULL leaves the optional empty, which keeps "no earlier log-in" distinct from a log-in at
    // time 0.
    if (!row.isNull(5)) {
        player.lastLoginMillis = row.int64(5);
    }
    player.displayName = row.text(6);
    if (!row.isNull(7)) {
        player.chatBan = row.text(7);
    }
    return player;
}

}  // namespace

// Answers from the known values when it can. A missing key is remembered too, as an empty
// optional, so asking twice for an absent key runs the query once.
std::optional<std::string> SqliteTransaction::meta(const std::string& key)
{
    auto& known = storage_.knownMeta();
    if (const auto it = known.find(key); it != known.end()) {
        return it->second;
    }
    SqliteStatement statement = storage_.prepare("SELECT value FROM meta WHERE key = ?1");
    statement.bind(1, key);
    std::optional<std::string> value;
    if (statement.step()) {
        value = statement.text(0);
    }
    known.emplace(key, value);
    return value;
}

// Writes the row and then the known value, so a later meta() sees the new text without a query.
void SqliteTransaction::setMeta(const std::string& key, const std::string& value)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    statement.bind(1, key).bind(2, value).run();
    // Assignment rather than emplace(): the key may already be known, possibly as missing, and
    // emplace() would leave that old entry in place.
    storage_.knownMeta()[key] = value;
}

// Expects the keyed hash of the credential, not the credential itself, and matches it exactly.
// Checking the salted hash in the returned record is left to the caller.
std::optional<PlayerRecord> SqliteTransaction::playerByCredential(const std::string& lookup)
{
    SqliteStatement statement = storage_.prepare(std::string(PlayerColumns) + "WHERE credential_lookup = ?1");
    statement.bind(1, lookup);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readPlayer(statement);
}

std::optional<PlayerRecord> SqliteTransaction::player(const std::string& id)
{
    SqliteStatement statement = storage_.prepare(std::string(PlayerColumns) + "WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readPlayer(statement);
}

// A plain insert with no conflict clause, so unlike the upserts below it is not a way to change an
// existing player.
void SqliteTransaction::insertPlayer(const PlayerRecord& player)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO players(id, credential_lookup, credential_salt, credential_hash, created_ms, last_login_ms, "
        "display_name, chat_ban) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // Parameters are bound by number, not by call order. Numbers 6 and 8 are left out here because
    // they are optional and get either a value or NULL below.
    statement.bind(1, player.id)
        .bind(2, player.credentialLookup)
        .bind(3, player.credentialSalt)
        .bind(4, player.credentialHash)
        .bind(5, player.createdMillis)
        .bind(7, player.displayName);
    if (player.lastLoginMillis) {
        statement.bind(6, *player.lastLoginMillis);
    } else {
        statement.bindNull(6);
    }
    if (player.chatBan) {
        statement.bind(8, *player.chatBan);
    } else {
        statement.bindNull(8);
    }
    statement.run();
}

// An unknown id matches no row and changes nothing, and the caller is not told.
void SqliteTransaction::setLastLogin(const std::string& id, std::int64_t millis)
{
    SqliteStatement statement = storage_.prepare("UPDATE players SET last_login_ms = ?2 WHERE id = ?1");
    statement.bind(1, id).bind(2, millis).run();
}

void SqliteTransaction::setDisplayName(const std::string& id, const std::string& name)
{
    SqliteStatement statement = storage_.prepare("UPDATE players SET display_name = ?2 WHERE id = ?1");
    statement.bind(1, id).bind(2, name).run();
    // Drops the known name instead of replacing it, so the next displayNames() reads the row
    // again. Without this, leaderboards would go on showing the old name.
    storage_.knownNames().erase(id);
}

// Sets the ban text, or lifts the ban when the value is empty by storing NULL, which readPlayer()
// turns back into an empty optional. Returns false for an unknown player.
bool SqliteTransaction::setChatBan(const std::string& id, const std::optional<std::string>& value)
{
    // The UPDATE would pass silently on an unknown id, so the player is looked up first to give
    // the caller a real answer.
    if (!player(id)) {
        return false;
    }
    SqliteStatement statement = storage_.prepare("UPDATE players SET chat_ban = ?2 WHERE id = ?1");
    statement.bind(1, id);
    if (value) {
        statement.bind(2, *value);
    } else {
        statement.bindNull(2);
    }
    statement.run();
    return true;
}

// Keeps one token for each player: a second call replaces the token and its time instead of adding
// a row.
void SqliteTransaction::setPushToken(const std::string& id, const std::string& token, std::int64_t millis)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO push_tokens(player_id, token, updated_ms) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(player_id) DO UPDATE SET token = excluded.token, updated_ms = excluded.updated_ms");
    statement.bind(1, id).bind(2, token).bind(3, millis).run();
}

std::optional<std::string> SqliteTransaction::pushToken(const std::string& id)
{
    SqliteStatement statement = storage_.prepare("SELECT token FROM push_tokens WHERE player_id = ?1");
    statement.bind(1, id);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.text(0);
}

void SqliteTransaction::insertSession(const std::string& tokenHash, const std::string& playerId,
                                      std::int64_t expiresMillis)
{
    SqliteStatement statement =
        storage_.prepare("INSERT INTO sessions(token_hash, player_id, expires_ms) VALUES(?1, ?2, ?3)");
    statement.bind(1, tokenHash).bind(2, playerId).bind(3, expiresMillis).run();
}

// Finds a session only while it is live. The end is exclusive: with expires_ms 1000 it is found at
// 999 and no longer at 1000, even if its row has not been deleted yet.
std::optional<SessionRecord> SqliteTransaction::session(const std::string& tokenHash, std::int64_t nowMillis)
{
    SqliteStatement statement =
        storage_.prepare("SELECT player_id, expires_ms FROM sessions WHERE token_hash = ?1 AND expires_ms > ?2");
    statement.bind(1, tokenHash).bind(2, nowMillis);
    if (!statement.step()) {
        return std::nullopt;
    }
    return SessionRecord{statement.text(0), statement.int64(1)};
}

// Uses the exact opposite of the test in session(), so a row that session() would still return is
// never deleted. Running it late only leaves dead rows behind.
void SqliteTransaction::deleteExpiredSessions(std::int64_t nowMillis)
{
    SqliteStatement statement = storage_.prepare("DELETE FROM sessions WHERE expires_ms <= ?1");
    statement.bind(1, nowMillis).run();
}

// Gives 0 for an unknown player as well as for a stored 0, so the result can't tell the two apart.
std::int64_t SqliteTransaction::duelSettled(const std::string& id)
{
    SqliteStatement statement = storage_.prepare("SELECT duel_settled FROM players WHERE id = ?1");
    statement.bind(1, id);
    return statement.step() ? statement.int64(0) : 0;
}

void SqliteTransaction::setDuelSettled(const std::string& id, std::int64_t version)
{
    SqliteStatement statement = storage_.prepare("UPDATE players SET duel_settled = ?2 WHERE id = ?1");
    statement.bind(1, id).bind(2, version).run();
}

// The stored revision goes with the row, so the next putSectionUnlessNewer() for this name inserts
// afresh, whatever revision it carries.
void SqliteTransaction::deleteMember(const std::string& playerId, const std::string& name)
{
    SqliteStatement statement = storage_.prepare("DELETE FROM members WHERE player_id = ?1 AND name = ?2");
    statement.bind(1, playerId).bind(2, name).run();
}

// The query has no ORDER BY, so callers must not rely on the order of the members.
std::vector<MemberRecord> SqliteTransaction::members(const std::string& playerId)
{
    SqliteStatement statement = storage_.prepare("SELECT name, value, revision FROM members WHERE player_id = ?1");
    statement.bind(1, playerId);
    std::vector<MemberRecord> rows;
    while (statement.step()) {
        MemberRecord row;
        row.name = statement.text(0);
        row.value = statement.text(1);
        // An empty revision means that no save so far carried one. It must not become 0, which is
        // a revision like any other.
        if (!statement.isNull(2)) {
            row.revision = statement.int64(2);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<MemberRecord> SqliteTransaction::member(const std::string& playerId, const std::string& name)
{
    SqliteStatement statement =
        storage_.prepare("SELECT name, value, revision FROM members WHERE player_id = ?1 AND name = ?2");
    statement.bind(1, playerId).bind(2, name);
    if (!statement.step()) {
        return std::nullopt;
    }
    MemberRecord row;
    row.name = statement.text(0);
    row.value = statement.text(1);
    if (!statement.isNull(2)) {
        row.revision = statement.int64(2);
    }
    return row;
}

// Two layers of optional give three answers: outer empty when there is no such member, inner empty
// when the member has no revision, otherwise the number. It leaves the value unread, which may be
// large.
std::optional<std::optional<std::int64_t>> SqliteTransaction::memberRevision(const std::string& playerId,
                                                                             const std::string& name)
{
    SqliteStatement statement = storage_.prepare("SELECT revision FROM members WHERE player_id = ?1 AND name = ?2");
    statement.bind(1, playerId).bind(2, name);
    if (!statement.step()) {
        return std::nullopt;
    }
    // Both branches build the inner optional, so the outer one is filled even for NULL. Returning
    // std::nullopt here would wrongly report the member as absent.
    return statement.isNull(0) ? std::optional<std::int64_t>() : std::optional<std::int64_t>(statement.int64(0));
}

// Inserts or overwrites without comparing revisions: over a stored 7, a save with 5 is written and
// leaves 5, and a save with none is written and leaves 7. The section flag is set only by the
// insert; overwriting an existing row keeps the flag it has.
void SqliteTransaction::putMember(const std::string& playerId, const std::string& name, bool section,
                                  const std::string& value, std::optional<std::int64_t> revision,
                                  std::int64_t nowMillis)
{
    // A save without a revision keeps the stored one, so a later revisioned retry is still judged.
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO members(player_id, name, section, value, revision, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, "
        "revision = coalesce(excluded.revision, members.revision), updated_ms = excluded.updated_ms");
    // The flag is stored as 1 or 0, and documentCount() relies on the 1.
    statement.bind(1, playerId).bind(2, name).bind(3, std::int64_t{section ? 1 : 0}).bindKept(4, value).bind(6, nowMillis);
    if (revision) {
        statement.bind(5, *revision);
    } else {
        statement.bindNull(5);
    }
    statement.run();
}

// Returns an empty optional when the value was written, otherwise the newer revision that was
// kept. With 7 stored, a save with 7 or 8 is written, and one with 6 is refused and returns 7. A
// save with no revision is refused too, since comparing NULL with 7 is not true in SQL. A missing
// row or one without a revision accepts every save.
std::optional<std::int64_t> SqliteTransaction::putSectionUnlessNewer(const std::string& playerId,
                                                                     const std::string& name, const std::string& value,
                                                                     std::optional<std::int64_t> revision,
                                                                     std::int64_t nowMillis)
{
    // One statement: the stored revision is judged by the upsert itself, and read only when it won.
    bool stored = false;
    {
        // The inner block ends this statement before memberRevision() prepares its own.
        SqliteStatement statement = storage_.prepare(
            "INSERT INTO members(player_id, name, section, value, revision, updated_ms) VALUES(?1, ?2, 1, ?3, ?4, ?5) "
            "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, "
            "revision = coalesce(excluded.revision, members.revision), updated_ms = excluded.updated_ms "
            "WHERE members.revision IS NULL OR excluded.revision >= members.revision");
        statement.bind(1, playerId).bind(2, name).bindKept(3, value).bind(5, nowMillis);
        if (revision) {
            statement.bind(4, *revision);
        } else {
            statement.bindNull(4);
        }
        statement.run();
        // When the WHERE of the upsert fails, SQLite touches no row and the count is 0. An insert
        // or an update counts 1.
        stored = statement.changes() > 0;
    }
    if (stored) {
        return std::nullopt;
    }
    // A refusal means the row exists and has a revision, because a NULL one would have let the
    // save through. Both layers are still tested before the double dereference, and 0 is only the
    // fallback.
    const auto kept = memberRevision(playerId, name);
    return kept && *kept ? **kept : std::int64_t{0};
}

std::vector<std::pair<std::string, std::string>> SqliteTransaction::titleData()
{
    SqliteStatement statement = storage_.prepare("SELECT key, value FROM title_data ORDER BY key");
    std::vector<std::pair<std::string, std::string>> rows;
    while (statement.step()) {
        rows.emplace_back(statement.text(0), statement.text(1));
    }
    return rows;
}

void SqliteTransaction::putTitleData(const std::string& key, const std::string& value)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO title_data(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    statement.bind(1, key).bind(2, value).run();
}

// Tells whether the key existed: RETURNING yields a row only when one was deleted.
bool SqliteTransaction::removeTitleData(const std::string& key)
{
    SqliteStatement statement = storage_.prepare("DELETE FROM title_data WHERE key = ?1 RETURNING key");
    statement.bind(1, key);
    // The answer is taken from the first step, before run() moves the statement on.
    const bool removed = statement.step();
    statement.run();
    return removed;
}

RankBoard& SqliteTransaction::rankBoard(const std::string& board, std::int64_t version)
{
    return storage_.rankBoard(board, version);
}

// Looks up the names not yet known, then lets inOrder() build the result from the map. An id
// without a player row is not remembered, so it is queried again on each call.
std::vector<std::string> SqliteTransaction::displayNames(const std::vector<std::string>& playerIds)
{
    auto& known = storage_.knownNames();
    // Bounded: a long-running server forgets them all now and then rather than hold every player's.
    if (known.size() > MaxKnownNames) {
        // Clearing must come before the loop. Done inside or after it, names that inOrder() is
        // about to read would be gone.
        known.clear();
    }
    for (const std::string& id : playerIds) {
        if (known.count(id) != 0) {
            continue;
        }
        SqliteStatement statement = storage_.prepare("SELECT display_name FROM players WHERE id = ?1");
        statement.bind(1, id);
        if (statement.step()) {
            known.emplace(id, statement.text(0));
        }
    }
    return inOrder(playerIds, known);
}

// Replaces the player's row on this board and version even when the new value is lower; choosing
// the better score is up to the caller.
void SqliteTransaction::putStat(const std::string& board, std::int64_t version, const std::string& playerId,
                                std::int32_t value, std::int64_t seq)
{
    // The returned board is not used. The call is made for its effect on the storage, ahead of
    // both the row and the index entry.
    storage_.rankBoard(board, version);
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO stats(board, version, player_id, value, rank_key, seq) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(board, version, player_id) DO UPDATE SET value = excluded.value, rank_key = excluded.rank_key, "
        "seq = excluded.seq");
    // The rank key is the negated value, so ascending order puts the highest first: 1500 gives
    // -1500, which sorts before -900. The value is widened before negating because the lowest
    // 32-bit number, -2147483648, has no positive counterpart in 32 bits.
    statement.bind(1, board)
        .bind(2, version)
        .bind(3, playerId)
        .bind(4, std::int64_t{value})
        .bind(5, -std::int64_t{value})
        .bind(6, seq)
        .run();
    // Gives the in-memory index the same value and seq as the row, so that ranks read from it
    // match the table.
    storage_.rankIndex().put(board, version, playerId, value, seq);
}

// Returns the seq the database gave the new mail, the same number that pendingMail() reports and
// deletePendingMail() compares.
std::int64_t SqliteTransaction::insertMail(const std::string& playerId, const std::string& rewardJson,
                                           std::int64_t amount, const std::string& msg, const std::string& msgEn,
                                           std::int64_t nowMillis)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO mail(player_id, reward, amount, msg, msg_en, created_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "RETURNING seq");
    statement.bind(1, playerId).bind(2, rewardJson).bind(3, amount).bind(4, msg).bind(5, msgEn).bind(6, nowMillis);
    // The number is read while the returned row is current, so this has to stay before run().
    const std::int64_t seq = statement.step() ? statement.int64(0) : 0;
    statement.run();
    return seq;
}

// Reads without deleting. Rows come in ascending seq, so the last one holds the number to pass to
// deletePendingMail().
std::vector<MailRecord> SqliteTransaction::pendingMail(const std::string& playerId)
{
    SqliteStatement statement = storage_.prepare(
        "SELECT seq, reward, amount, msg, msg_en FROM mail WHERE player_id = ?1 ORDER BY seq");
    statement.bind(1, playerId);
    std::vector<MailRecord> rows;
    while (statement.step()) {
        MailRecord row;
        row.seq = statement.int64(0);
        row.rewardJson = statement.text(1);
        row.amount = statement.int64(2);
        row.msg = statement.text(3);
        row.msgEn = statement.text(4);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The bound is inclusive, and naming it protects mail added after the read: if 4, 5 and 6 were
// read and 7 came in since, passing 6 leaves 7 waiting.
void SqliteTransaction::deletePendingMail(const std::string& playerId, std::int64_t lastSeq)
{
    SqliteStatement statement = storage_.prepare("DELETE FROM mail WHERE player_id = ?1 AND seq <= ?2");
    statement.bind(1, playerId).bind(2, lastSeq).run();
}

// Only reports the limit and the uses so far. Comparing them is the caller's task, as is asking
// couponUsedBy().
std::optional<CouponRecord> SqliteTransaction::coupon(const std::string& code)
{
    SqliteStatement statement =
        storage_.prepare("SELECT code, kind, rewards, benefit, use_limit, uses FROM coupons WHERE code = ?1");
    statement.bind(1, code);
    if (!statement.step()) {
        return std::nullopt;
    }
    CouponRecord row;
    row.code = statement.text(0);
    row.kind = statement.text(1);
    row.rewardsJson = statement.text(2);
    row.benefit = statement.text(3);
    row.useLimit = statement.int64(4);
    row.uses = statement.int64(5);
    return row;
}

// Returns false and leaves the stored coupon as it is when the code is taken. A new coupon starts
// at 0 uses, whatever the record's own count says.
bool SqliteTransaction::insertCoupon(const CouponRecord& coupon, std::int64_t nowMillis)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO coupons(code, kind, rewards, benefit, use_limit, uses, created_ms) "
        "VALUES(?1, ?2, ?3, ?4, ?5, 0, ?6) ON CONFLICT(code) DO NOTHING RETURNING code");
    statement.bind(1, coupon.code)
        .bind(2, coupon.kind)
        .bind(3, coupon.rewardsJson)
        .bind(4, coupon.benefit)
        .bind(5, coupon.useLimit)
        .bind(6, nowMillis);
    // With DO NOTHING a conflict returns no row, so the first step tells a new code from a taken
    // one.
    const bool inserted = statement.step();
    statement.run();
    return inserted;
}

bool SqliteTransaction::couponUsedBy(const std::string& code, const std::string& playerId)
{
    SqliteStatement statement = storage_.prepare("SELECT 1 FROM coupon_uses WHERE code = ?1 AND player_id = ?2");
    statement.bind(1, code).bind(2, playerId);
    return statement.step();
}

// Adds the use and raises the coupon's counter. The two belong in one transaction, or the counter
// would drift from the rows in coupon_uses. Neither the limit nor an earlier use is checked here.
void SqliteTransaction::recordCouponUse(const std::string& code, const std::string& playerId, std::int64_t nowMillis)
{
    SqliteStatement use =
        storage_.prepare("INSERT INTO coupon_uses(code, player_id, used_ms) VALUES(?1, ?2, ?3)");
    use.bind(1, code).bind(2, playerId).bind(3, nowMillis).run();
    SqliteStatement count = storage_.prepare("UPDATE coupons SET uses = uses + 1 WHERE code = ?1");
    count.bind(1, code).run();
}

// The source is part of the key, so the same code from "backend" and from "outside" counts as two
// separate grants.
std::optional<CouponGrant> SqliteTransaction::couponGrant(const std::string& source, const std::string& code,
                                                          const std::string& playerId)
{
    SqliteStatement statement = storage_.prepare(
        "SELECT rewards, used_ms FROM coupon_grants WHERE source = ?1 AND code = ?2 AND player_id = ?3");
    statement.bind(1, source).bind(2, code).bind(3, playerId);
    if (!statement.step()) {
        return std::nullopt;
    }
    // Filled by position: the order must follow the fields of CouponGrant, code before source,
    // although the parameters come the other way round.
    return CouponGrant{code, source, statement.text(0), statement.int64(1)};
}

void SqliteTransaction::recordCouponGrant(const std::string& playerId, const CouponGrant& grant)
{
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO coupon_grants(source, code, player_id, rewards, used_ms) VALUES(?1, ?2, ?3, ?4, ?5)");
    statement.bind(1, grant.source).bind(2, grant.code).bind(3, playerId).bind(4, grant.rewardsJson)
        .bind(5, grant.usedMillis).run();
}

// Returns true only the first time a transaction id is seen. The player is not part of the test,
// so an id already recorded for one player is refused for another as well.
bool SqliteTransaction::recordPurchase(const std::string& transactionId, const std::string& playerId,
                                       const std::string& productId, std::int64_t nowMillis)
{
    // Looking first and inserting afterwards leaves no gap, since transactions run one after
    // another.
    SqliteStatement known = storage_.prepare("SELECT 1 FROM purchases WHERE transaction_id = ?1");
    known.bind(1, transactionId);
    if (known.step()) {
        return false;
    }
    SqliteStatement statement = storage_.prepare(
        "INSERT INTO purchases(transaction_id, player_id, product_id, verified_ms) VALUES(?1, ?2, ?3, ?4)");
    statement.bind(1, transactionId).bind(2, playerId).bind(3, productId).bind(4, nowMillis).run();
    return true;
}

// Oldest grant first; rowid settles the order of grants made in the same millisecond.
std::vector<CouponGrant> SqliteTransaction::couponGrants(const std::string& playerId)
{
    SqliteStatement statement = storage_.prepare(
        "SELECT code, source, rewards, used_ms FROM coupon_grants WHERE player_id = ?1 ORDER BY used_ms, rowid");
    statement.bind(1, playerId);
    std::vector<CouponGrant> rows;
    while (statement.step()) {
        // Also filled by position, so the SELECT lists its columns in the order of the CouponGrant
        // fields.
        rows.push_back({statement.text(0), statement.text(1), statement.text(2), statement.int64(3)});
    }
    return rows;
}

std::int64_t SqliteTransaction::playerCount()
{
    SqliteStatement statement = storage_.prepare("SELECT count(*) FROM players");
    return statement.step() ? statement.int64(0) : 0;
}

// Counts players, not rows: someone with three sections counts once, and someone whose members all
// have section 0 is left out.
std::int64_t SqliteTransaction::documentCount()
{
    SqliteStatement statement = storage_.prepare("SELECT count(DISTINCT player_id) FROM members WHERE section = 1");
    return statement.step() ? statement.int64(0) : 0;
}

}  // namespace server
