#include "server/SqliteSchema.h"

#include "server/SchemaSteps.h"

namespace server {

namespace {

const SchemaSteps& migrations()
{
    static const SchemaSteps list = {
        // 1: the first schema.
        {
            "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
            "CREATE TABLE players("
            " id TEXT PRIMARY KEY,"
            " credential_lookup TEXT NOT NULL UNIQUE,"
            " credential_salt TEXT NOT NULL,"
            " credential_hash TEXT NOT NULL,"
            " created_ms INTEGER NOT NULL,"
            " last_login_ms INTEGER,"
            " display_name TEXT NOT NULL DEFAULT '',"
            " chat_ban TEXT)",
            "CREATE TABLE sessions("
            " token_hash TEXT PRIMARY KEY,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " expires_ms INTEGER NOT NULL) WITHOUT ROWID",
            "CREATE INDEX sessions_by_expiry ON sessions(expires_ms)",
            "CREATE TABLE members("
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " name TEXT NOT NULL,"
            " section INTEGER NOT NULL,"
            " value TEXT NOT NULL,"
            " revision INTEGER,"
            " updated_ms INTEGER NOT NULL,"
            " PRIMARY KEY(player_id, name)) WITHOUT ROWID",
            "CREATE TABLE title_data(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
            // rank_key is the negated value, so that board order is ascending (rank_key, seq).
            "CREATE TABLE stats("
            " board TEXT NOT NULL,"
            " version INTEGER NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " value INTEGER NOT NULL,"
            " rank_key INTEGER NOT NULL,"
            " seq INTEGER NOT NULL,"
            " PRIMARY KEY(board, version, player_id)) WITHOUT ROWID",
            "CREATE INDEX stats_in_order ON stats(board, version, rank_key, seq)",
            // Entries per board version, kept by triggers so that a board's size costs no scan.
            "CREATE TABLE stat_totals("
            " board TEXT NOT NULL,"
            " version INTEGER NOT NULL,"
            " entries INTEGER NOT NULL,"
            " PRIMARY KEY(board, version)) WITHOUT ROWID",
            "CREATE TRIGGER stats_counted AFTER INSERT ON stats BEGIN"
            " INSERT INTO stat_totals(board, version, entries) VALUES(new.board, new.version, 1)"
            " ON CONFLICT(board, version) DO UPDATE SET entries = entries + 1; END",
            "CREATE TRIGGER stats_uncounted AFTER DELETE ON stats BEGIN"
            " UPDATE stat_totals SET entries = entries - 1 WHERE board = old.board AND version = old.version; END",
            // Entries per value, so that a place is found by summing the values above it.
            "CREATE TABLE stat_values("
            " board TEXT NOT NULL,"
            " version INTEGER NOT NULL,"
            " value INTEGER NOT NULL,"
            " entries INTEGER NOT NULL,"
            " PRIMARY KEY(board, version, value)) WITHOUT ROWID",
            "CREATE TRIGGER stat_value_added AFTER INSERT ON stats BEGIN"
            " INSERT INTO stat_values(board, version, value, entries) VALUES(new.board, new.version, new.value, 1)"
            " ON CONFLICT(board, version, value) DO UPDATE SET entries = entries + 1; END",
            "CREATE TRIGGER stat_value_removed AFTER DELETE ON stats BEGIN"
            " UPDATE stat_values SET entries = entries - 1"
            " WHERE board = old.board AND version = old.version AND value = old.value; END",
            "CREATE TRIGGER stat_value_changed AFTER UPDATE OF value ON stats WHEN old.value <> new.value BEGIN"
            " UPDATE stat_values SET entries = entries - 1"
            " WHERE board = old.board AND version = old.version AND value = old.value;"
            " INSERT INTO stat_values(board, version, value, entries) VALUES(new.board, new.version, new.value, 1)"
            " ON CONFLICT(board, version, value) DO UPDATE SET entries = entries + 1; END",
            "CREATE TABLE mail("
            " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " reward TEXT NOT NULL,"
            " amount INTEGER NOT NULL,"
            " msg TEXT NOT NULL,"
            " msg_en TEXT NOT NULL,"
            " created_ms INTEGER NOT NULL)",
            "CREATE INDEX mail_by_player ON mail(player_id, seq)",
            "CREATE TABLE coupons("
            " code TEXT PRIMARY KEY,"
            " kind TEXT NOT NULL,"
            " rewards TEXT NOT NULL,"
            " benefit TEXT NOT NULL,"
            " use_limit INTEGER NOT NULL,"
            " uses INTEGER NOT NULL DEFAULT 0,"
            " created_ms INTEGER NOT NULL) WITHOUT ROWID",
            "CREATE TABLE coupon_uses("
            " code TEXT NOT NULL REFERENCES coupons(code),"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " used_ms INTEGER NOT NULL,"
            " PRIMARY KEY(code, player_id)) WITHOUT ROWID",
            "CREATE TABLE push_tokens("
            " player_id TEXT PRIMARY KEY REFERENCES players(id),"
            " token TEXT NOT NULL,"
            " updated_ms INTEGER NOT NULL) WITHOUT ROWID",
        },
        // 2: duel weeks are settled per player on its next call; this is the week it last got.
        {
            "ALTER TABLE players ADD COLUMN duel_settled INTEGER NOT NULL DEFAULT 0",
        },
        // 3: what each player got from each coupon code, from the own table or the outside service;
        // the key is the one-use-per-player rule.
        {
            "CREATE TABLE coupon_grants("
            " source TEXT NOT NULL,"
            " code TEXT NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " rewards TEXT NOT NULL,"
            " used_ms INTEGER NOT NULL,"
            " PRIMARY KEY(source, code, player_id))",
            "CREATE INDEX coupon_grants_by_player ON coupon_grants(player_id, used_ms)",
        },
        // 4: nothing here; on PostgreSQL this step holds the chat lines that pass between processes,
        // and one process on SQLite relays in memory. Kept so that both number their steps alike.
        {},
        // 5: the store transactions whose receipts "Verify_Purchase" accepted; the key makes each
        // receipt count once.
        {
            "CREATE TABLE purchases("
            " transaction_id TEXT PRIMARY KEY,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " product_id TEXT NOT NULL,"
            " verified_ms INTEGER NOT NULL)",
        },
    };
    return list;
}

}  // namespace

int SqliteSchema::latestVersion()
{
    return static_cast<int>(migrations().size());
}

const std::vector<std::string_view>& SqliteSchema::migration(int version)
{
    return schemaStep(migrations(), version);
}

}  // namespace server
