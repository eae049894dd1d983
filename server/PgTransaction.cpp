/*
 * Turns each storage operation of a service call into parameterized SQL on the connection of the
 * open transaction, and rows back into records. Nothing here begins, commits or retries:
 * PgStorage::transact() does that around the object, so several calls on it succeed or fail
 * together. Results are read by column position, which ties each SELECT list to the code that
 * reads it. Leaderboard calls also go through PgStorage, whose rank index must change together
 * with the stats table. Where a caller must know whether a row was there or was added, the
 * statement's returned rows tell it.
 */
#include "server/PgTransaction.h"

#include <unordered_map>

#include "server/PgStorage.h"

namespace server {

namespace {

// readPlayer() reads these columns by position, 0 to 7, so a change of order here needs the same
// change there. The text ends in a space because callers append their WHERE clause directly.
constexpr const char* PlayerColumns =
    "SELECT id, credential_lookup, credential_salt, credential_hash, created_ms, last_login_ms, display_name, chat_ban "
    "FROM players ";

// Looks at the first row alone, which is enough because both lookups use a unique column. No row
// gives an empty result. A NULL last login or chat ban stays unset in the record, which keeps it
// apart from a stored 0 or an empty text.
std::optional<PlayerRecord> readPlayer(const PgRows& rows)
{
    if (rows.empty()) {
        return std::nullopt;
    }
    PlayerRecord player;
    player.id = rows.text(0, 0);
    player.credentialLookup = rows.text(0, 1);
    player.credentialSalt = rows.text(0, 2);
    player.credentialHash = rows.text(0, 3);
    player.createdMillis = rows.int64(0, 4);
    if (!rows.isNull(0, 5)) {
        player.lastLoginMillis = rows.int64(0, 5);
    }
    player.displayName = rows.text(0, 6);
    if (!rows.isNull(0, 7)) {
        player.chatBan = rows.text(0, 7);
    }
    return player;
}

// Expects name, value and revision in columns 0, 1 and 2; members() and member() both select them
// in that order.
MemberRecord readMember(const PgRows& rows, int row)
{
    MemberRecord member;
    member.name = rows.text(row, 0);
    member.value = rows.text(row, 1);
    if (!rows.isNull(row, 2)) {
        member.revision = rows.int64(row, 2);
    }
    return member;
}

// An empty result means that no row matched, while a row with an empty text gives an empty string.
// The column read must be one that is never NULL, as meta.value and push_tokens.token are.
std::optional<std::string> firstText(const PgRows& rows)
{
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.text(0, 0);
}

}  // namespace

// Borrows the storage and its connection, so it must not outlive the run of transact() that made
// it.
PgTransaction::PgTransaction(PgStorage& storage) : storage_(storage), db_(storage.connection()) {}

std::optional<std::string> PgTransaction::meta(const std::string& key)
{
    return firstText(db_.run("SELECT value FROM meta WHERE key = $1", {key}));
}

void PgTransaction::setMeta(const std::string& key, const std::string& value)
{
    db_.run("INSERT INTO meta(key, value) VALUES($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            {key, value});
}

std::optional<PlayerRecord> PgTransaction::playerByCredential(const std::string& lookup)
{
    return readPlayer(db_.run(std::string(PlayerColumns) + "WHERE credential_lookup = $1", {lookup}));
}

std::optional<PlayerRecord> PgTransaction::player(const std::string& id)
{
    return readPlayer(db_.run(std::string(PlayerColumns) + "WHERE id = $1", {id}));
}

// The id and the credential lookup must both be new: the table's keys refuse a second row with
// either, and the statement fails instead of overwriting a player.
void PgTransaction::insertPlayer(const PlayerRecord& player)
{
    db_.run("INSERT INTO players(id, credential_lookup, credential_salt, credential_hash, created_ms, last_login_ms, "
            "display_name, chat_ban) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
            {player.id, player.credentialLookup, player.credentialSalt, player.credentialHash, player.createdMillis,
             player.lastLoginMillis, player.displayName, player.chatBan});
}

// An unknown id matches no row and passes without an error; setDisplayName() and setDuelSettled()
// behave the same way.
void PgTransaction::setLastLogin(const std::string& id, std::int64_t millis)
{
    db_.run("UPDATE players SET last_login_ms = $2 WHERE id = $1", {id, millis});
}

void PgTransaction::setDisplayName(const std::string& id, const std::string& name)
{
    db_.run("UPDATE players SET display_name = $2 WHERE id = $1", {id, name});
}

// RETURNING yields a row just when the player exists, so false means an unknown id. Setting the
// value it already has still returns true.
bool PgTransaction::setChatBan(const std::string& id, const std::optional<std::string>& value)
{
    return !db_.run("UPDATE players SET chat_ban = $2 WHERE id = $1 RETURNING id", {id, value}).empty();
}

// The player id is the table's key, so a player has one token and a newer one replaces it. The
// player's row must exist, as the foreign key demands.
void PgTransaction::setPushToken(const std::string& id, const std::string& token, std::int64_t millis)
{
    db_.run("INSERT INTO push_tokens(player_id, token, updated_ms) VALUES($1, $2, $3) "
            "ON CONFLICT(player_id) DO UPDATE SET token = excluded.token, updated_ms = excluded.updated_ms",
            {id, token, millis});
}

std::optional<std::string> PgTransaction::pushToken(const std::string& id)
{
    return firstText(db_.run("SELECT token FROM push_tokens WHERE player_id = $1", {id}));
}

void PgTransaction::insertSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMillis)
{
    db_.run("INSERT INTO sessions(token_hash, player_id, expires_ms) VALUES($1, $2, $3)",
            {tokenHash, playerId, expiresMillis});
}

// A session is valid while expires_ms is above the current time: one that expires at 1000 is found
// at 999 and no longer at 1000. An expired session and an unknown token look the same to the
// caller, even before the expired row is deleted.
std::optional<SessionRecord> PgTransaction::session(const std::string& tokenHash, std::int64_t nowMillis)
{
    const PgRows rows =
        db_.run("SELECT player_id, expires_ms FROM sessions WHERE token_hash = $1 AND expires_ms > $2", {tokenHash, nowMillis});
    if (rows.empty()) {
        return std::nullopt;
    }
    return SessionRecord{rows.text(0, 0), rows.int64(0, 1)};
}

// The exact opposite of the test in session(), so a row that can still be found is not deleted.
void PgTransaction::deleteExpiredSessions(std::int64_t nowMillis)
{
    db_.run("DELETE FROM sessions WHERE expires_ms <= $1", {nowMillis});
}

// 0 stands both for an unknown player and for one never settled, since 0 is the column's default.
std::int64_t PgTransaction::duelSettled(const std::string& id)
{
    const PgRows rows = db_.run("SELECT duel_settled FROM players WHERE id = $1", {id});
    return rows.empty() ? 0 : rows.int64(0, 0);
}

void PgTransaction::setDuelSettled(const std::string& id, std::int64_t version)
{
    db_.run("UPDATE players SET duel_settled = $2 WHERE id = $1", {id, version});
}

// The name column compares bytewise, so the order puts "B" before "a" whatever the database's
// locale.
std::vector<MemberRecord> PgTransaction::members(const std::string& playerId)
{
    const PgRows rows = db_.run("SELECT name, value, revision FROM members WHERE player_id = $1 ORDER BY name", {playerId});
    std::vector<MemberRecord> out;
    out.reserve(static_cast<size_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        out.push_back(readMember(rows, i));
    }
    return out;
}

std::optional<MemberRecord> PgTransaction::member(const std::string& playerId, const std::string& name)
{
    const PgRows rows =
        db_.run("SELECT name, value, revision FROM members WHERE player_id = $1 AND name = $2", {playerId, name});
    if (rows.empty()) {
        return std::nullopt;
    }
    return readMember(rows, 0);
}

// Two levels of empty: the outer one means that the member does not exist, the inner one that it
// exists without a revision.
std::optional<std::optional<std::int64_t>> PgTransaction::memberRevision(const std::string& playerId,
                                                                         const std::string& name)
{
    const PgRows rows = db_.run("SELECT revision FROM members WHERE player_id = $1 AND name = $2", {playerId, name});
    if (rows.empty()) {
        return std::nullopt;
    }
    // Both branches are built as the inner optional on purpose. Returning std::nullopt for a NULL
    // revision would empty the outer one and report the member as missing.
    return rows.isNull(0, 0) ? std::optional<std::int64_t>() : std::optional<std::int64_t>(rows.int64(0, 0));
}

// Does not compare revisions: with 7 stored, a save with 5 stores 5, and a save without one leaves
// 7. A caller that must refuse old saves has to check memberRevision() first, in the same
// transaction. The section flag is written on the first insert alone; an update keeps the stored
// one. It travels as 1 or 0 and needs the explicit cast, because PostgreSQL does not turn an
// integer into a boolean by itself.
void PgTransaction::putMember(const std::string& playerId, const std::string& name, bool section,
                              const std::string& value, std::optional<std::int64_t> revision, std::int64_t nowMillis)
{
    // A save without a revision keeps the stored one, so a later revisioned retry is still judged.
    db_.run("INSERT INTO members(player_id, name, section, value, revision, updated_ms) "
            "VALUES($1, $2, $3::integer::boolean, $4, $5, $6) "
            "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, "
            "revision = coalesce(excluded.revision, members.revision), updated_ms = excluded.updated_ms",
            {playerId, name, section ? 1 : 0, value, revision, nowMillis});
}

void PgTransaction::deleteMember(const std::string& playerId, const std::string& name)
{
    db_.run("DELETE FROM members WHERE player_id = $1 AND name = $2", {playerId, name});
}

std::vector<std::pair<std::string, std::string>> PgTransaction::titleData()
{
    const PgRows rows = db_.run("SELECT key, value FROM title_data ORDER BY key");
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < rows.size(); ++i) {
        out.emplace_back(rows.text(i, 0), rows.text(i, 1));
    }
    return out;
}

void PgTransaction::putTitleData(const std::string& key, const std::string& value)
{
    db_.run("INSERT INTO title_data(key, value) VALUES($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            {key, value});
}

// RETURNING gives back the deleted key, so false means that there was nothing to delete.
bool PgTransaction::removeTitleData(const std::string& key)
{
    return !db_.run("DELETE FROM title_data WHERE key = $1 RETURNING key", {key}).empty();
}

RankBoard& PgTransaction::rankBoard(const std::string& board, std::int64_t version)
{
    return storage_.rankBoard(board, version);
}

// The ids go as one array parameter, so the statement stays the same for a list of any length. The
// rows come back in no set order and once per player, so they are collected by id and then
// arranged after playerIds.
std::vector<std::string> PgTransaction::displayNames(const std::vector<std::string>& playerIds)
{
    const PgRows rows =
        db_.run("SELECT id, display_name FROM players WHERE id = ANY($1::text[])", {textArray(playerIds)});
    std::unordered_map<std::string, std::string> byId;
    for (int i = 0; i < rows.size(); ++i) {
        byId.emplace(rows.text(i, 0), rows.text(i, 1));
    }
    return inOrder(playerIds, byId);
}

// Writes the table and the rank index as one step. The order matters: the board is loaded first,
// the row is written next, and the index changes last.
void PgTransaction::putStat(const std::string& board, std::int64_t version, const std::string& playerId,
                            std::int32_t value, std::int64_t seq)
{
    // Loads the board before the row is written. Loaded afterwards, it would take in the
    // uncommitted row as if it were settled data, outside the changes that a rollback undoes.
    storage_.rankBoard(board, version);
    const std::int64_t change = storage_.nextNumber("stat_change");
    // Overwriting also renews the change number, which is how other processes notice it: a row
    // moved from change 12 to 20 is read by a process that has seen up to 15.
    db_.run("INSERT INTO stats(board, version, player_id, value, seq, change) VALUES($1, $2, $3, $4, $5, $6) "
            "ON CONFLICT(board, version, player_id) DO UPDATE SET value = excluded.value, seq = excluded.seq, "
            "change = excluded.change",
            {board, version, playerId, value, seq, change});
    // Lets the next start find this board version; later posts to the same version add nothing.
    db_.run("INSERT INTO stat_boards(board, version) VALUES($1, $2) ON CONFLICT DO NOTHING", {board, version});
    // Goes through the index and not the RankBoard, so that transact() can undo it when the
    // transaction fails.
    storage_.rankIndex().put(board, version, playerId, value, seq);
}

// Returns the new mail's Seq, the number that pendingMail() sorts by and deletePendingMail() takes
// as its bound.
std::int64_t PgTransaction::insertMail(const std::string& playerId, const std::string& rewardJson,
                                       std::int64_t amount, const std::string& msg, const std::string& msgEn,
                                       std::int64_t nowMillis)
{
    // Seq from the commit-ordered counter: a read that sees a mail sees every mail numbered before it.
    const std::int64_t seq = storage_.nextNumber("mail");
    db_.run("INSERT INTO mail(seq, player_id, reward, amount, msg, msg_en, created_ms) VALUES($1, $2, $3, $4, $5, $6, $7)",
            {seq, playerId, rewardJson, amount, msg, msgEn, nowMillis});
    return seq;
}

std::vector<MailRecord> PgTransaction::pendingMail(const std::string& playerId)
{
    const PgRows rows =
        db_.run("SELECT seq, reward, amount, msg, msg_en FROM mail WHERE player_id = $1 ORDER BY seq", {playerId});
    std::vector<MailRecord> out;
    for (int i = 0; i < rows.size(); ++i) {
        out.push_back({rows.int64(i, 0), rows.text(i, 1), rows.int64(i, 2), rows.text(i, 3), rows.text(i, 4)});
    }
    return out;
}

// The bound protects mail that arrives after the caller's read: if the caller read up to 8 and 9
// came in since, passing 8 leaves 9 pending.
void PgTransaction::deletePendingMail(const std::string& playerId, std::int64_t lastSeq)
{
    db_.run("DELETE FROM mail WHERE player_id = $1 AND seq <= $2", {playerId, lastSeq});
}

// Returns the use count and the limit side by side without comparing them; that is left to the
// caller.
std::optional<CouponRecord> PgTransaction::coupon(const std::string& code)
{
    const PgRows rows = db_.run("SELECT code, kind, rewards, benefit, use_limit, uses FROM coupons WHERE code = $1", {code});
    if (rows.empty()) {
        return std::nullopt;
    }
    return CouponRecord{rows.text(0, 0), rows.text(0, 1), rows.text(0, 2), rows.text(0, 3), rows.int64(0, 4),
                        rows.int64(0, 5)};
}

// False means that the code is already taken, and the stored coupon stays as it was. A new coupon
// starts at 0 uses, whatever the record's own count says.
bool PgTransaction::insertCoupon(const CouponRecord& coupon, std::int64_t nowMillis)
{
    return !db_.run("INSERT INTO coupons(code, kind, rewards, benefit, use_limit, uses, created_ms) "
                    "VALUES($1, $2, $3, $4, $5, 0, $6) ON CONFLICT(code) DO NOTHING RETURNING code",
                    {coupon.code, coupon.kind, coupon.rewardsJson, coupon.benefit, coupon.useLimit, nowMillis})
                .empty();
}

bool PgTransaction::couponUsedBy(const std::string& code, const std::string& playerId)
{
    return !db_.run("SELECT 1 FROM coupon_uses WHERE code = $1 AND player_id = $2", {code, playerId}).empty();
}

// The insert comes first: a second use by the same player breaks the key and fails before the
// counter moves. Since both statements share the transaction, the counter rises with each recorded
// use. The limit is not checked here.
void PgTransaction::recordCouponUse(const std::string& code, const std::string& playerId, std::int64_t nowMillis)
{
    db_.run("INSERT INTO coupon_uses(code, player_id, used_ms) VALUES($1, $2, $3)", {code, playerId, nowMillis});
    db_.run("UPDATE coupons SET uses = uses + 1 WHERE code = $1", {code});
}

// The source is part of the key, so the same code from two sources counts as two separate grants.
std::optional<CouponGrant> PgTransaction::couponGrant(const std::string& source, const std::string& code,
                                                      const std::string& playerId)
{
    const PgRows rows = db_.run(
        "SELECT rewards, used_ms FROM coupon_grants WHERE source = $1 AND code = $2 AND player_id = $3",
        {source, code, playerId});
    if (rows.empty()) {
        return std::nullopt;
    }
    return CouponGrant{code, source, rows.text(0, 0), rows.int64(0, 1)};
}

// Has no ON CONFLICT clause, so a repeated grant fails the call; look with couponGrant() first.
void PgTransaction::recordCouponGrant(const std::string& playerId, const CouponGrant& grant)
{
    db_.run("INSERT INTO coupon_grants(source, code, player_id, rewards, used_ms) VALUES($1, $2, $3, $4, $5)",
            {grant.source, grant.code, playerId, grant.rewardsJson, grant.usedMillis});
}

// True for the first record of a transaction id alone. A repeat returns false, for the same player
// or another, and the row keeps its first owner, so the caller should give the goods on true only.
bool PgTransaction::recordPurchase(const std::string& transactionId, const std::string& playerId,
                                   const std::string& productId, std::int64_t nowMillis)
{
    const PgRows rows = db_.run(
        "INSERT INTO purchases(transaction_id, player_id, product_id, verified_ms) VALUES($1, $2, $3, $4)"
        " ON CONFLICT(transaction_id) DO NOTHING RETURNING 1",
        {transactionId, playerId, productId, nowMillis});
    return !rows.empty();
}

// Oldest first; grants of the same millisecond are sorted by source and code, so the order is the
// same on every call.
std::vector<CouponGrant> PgTransaction::couponGrants(const std::string& playerId)
{
    const PgRows rows = db_.run(
        "SELECT code, source, rewards, used_ms FROM coupon_grants WHERE player_id = $1 ORDER BY used_ms, source, code",
        {playerId});
    std::vector<CouponGrant> out;
    out.reserve(static_cast<size_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        out.push_back({rows.text(i, 0), rows.text(i, 1), rows.text(i, 2), rows.int64(i, 3)});
    }
    return out;
}

std::int64_t PgTransaction::playerCount()
{
    return db_.run("SELECT count(*) FROM players").int64(0, 0);
}

// Counts players, not rows: one with three section members counts once, and one with none of them
// is left out.
std::int64_t PgTransaction::documentCount()
{
    return db_.run("SELECT count(DISTINCT player_id) FROM members WHERE section").int64(0, 0);
}

}  // namespace server
