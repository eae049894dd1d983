#include "server/PgSchema.h"

#include "server/SchemaSteps.h"

namespace server {

namespace {

const SchemaSteps& migrations()
{
    // Keys compare bytewise ("C"), as SQLite compares them.
    static const SchemaSteps list = {
        // 1: the first schema.
        {
            "CREATE TABLE meta(key TEXT COLLATE \"C\" PRIMARY KEY, value TEXT NOT NULL)",
            "CREATE TABLE players("
            " id TEXT COLLATE \"C\" PRIMARY KEY,"
            " credential_lookup TEXT NOT NULL UNIQUE,"
            " credential_salt TEXT NOT NULL,"
            " credential_hash TEXT NOT NULL,"
            " created_ms BIGINT NOT NULL,"
            " last_login_ms BIGINT,"
            " display_name TEXT NOT NULL DEFAULT '',"
            " chat_ban TEXT)",
            "CREATE TABLE sessions("
            " token_hash TEXT PRIMARY KEY,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " expires_ms BIGINT NOT NULL)",
            "CREATE INDEX sessions_by_expiry ON sessions(expires_ms)",
            "CREATE TABLE members("
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " name TEXT COLLATE \"C\" NOT NULL,"
            " section BOOLEAN NOT NULL,"
            " value TEXT NOT NULL,"
            " revision BIGINT,"
            " updated_ms BIGINT NOT NULL,"
            " PRIMARY KEY(player_id, name))",
            "CREATE TABLE title_data(key TEXT COLLATE \"C\" PRIMARY KEY, value TEXT NOT NULL)",
            // change: the stat_change counter at the row's last write, so that another process
            // catches up on the rows written since it last looked.
            "CREATE TABLE stats("
            " board TEXT COLLATE \"C\" NOT NULL,"
            " version BIGINT NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " value INTEGER NOT NULL,"
            " seq BIGINT NOT NULL,"
            " change BIGINT NOT NULL,"
            " PRIMARY KEY(board, version, player_id))",
            "CREATE INDEX stats_by_change ON stats(change)",
            // Board versions that hold entries, so that a start finds them without a scan of stats.
            "CREATE TABLE stat_boards(board TEXT COLLATE \"C\" NOT NULL, version BIGINT NOT NULL,"
            " PRIMARY KEY(board, version))",
            "CREATE TABLE mail("
            " seq BIGINT PRIMARY KEY,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " reward TEXT NOT NULL,"
            " amount BIGINT NOT NULL,"
            " msg TEXT NOT NULL,"
            " msg_en TEXT NOT NULL,"
            " created_ms BIGINT NOT NULL)",
            "CREATE INDEX mail_by_player ON mail(player_id, seq)",
            "CREATE TABLE coupons("
            " code TEXT PRIMARY KEY,"
            " kind TEXT NOT NULL,"
            " rewards TEXT NOT NULL,"
            " benefit TEXT NOT NULL,"
            " use_limit BIGINT NOT NULL,"
            " uses BIGINT NOT NULL DEFAULT 0,"
            " created_ms BIGINT NOT NULL)",
            "CREATE TABLE coupon_uses("
            " code TEXT NOT NULL REFERENCES coupons(code),"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " used_ms BIGINT NOT NULL,"
            " PRIMARY KEY(code, player_id))",
            "CREATE TABLE push_tokens("
            " player_id TEXT PRIMARY KEY REFERENCES players(id),"
            " token TEXT NOT NULL,"
            " updated_ms BIGINT NOT NULL)",
            // Numbers that rise in commit order: a transaction takes the next one under the row's
            // lock, so a later number is never committed before an earlier one.
            "CREATE TABLE counters(name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
            "INSERT INTO counters(name, value) VALUES('mail', 0), ('stat_change', 0)",
        },
        // 2: duel weeks are settled per player on its next call; this is the week it last got.
        {
            "ALTER TABLE players ADD COLUMN duel_settled BIGINT NOT NULL DEFAULT 0",
        },
        // 3: what each player got from each coupon code, from the own table or the outside service;
        // the key is the one-use-per-player rule.
        {
            "CREATE TABLE coupon_grants("
            " source TEXT NOT NULL,"
            " code TEXT NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " rewards TEXT NOT NULL,"
            " used_ms BIGINT NOT NULL,"
            " PRIMARY KEY(source, code, player_id))",
            "CREATE INDEX coupon_grants_by_player ON coupon_grants(player_id, used_ms)",
        },
        // 4: chat lines passed between the relays of several processes, numbered in commit order by
        // the "chat" counter; kind "say" holds a frame, "mute" a muted player's id.
        {
            "CREATE TABLE chat_lines(number BIGINT PRIMARY KEY, kind TEXT NOT NULL, body TEXT NOT NULL)",
            "INSERT INTO counters(name, value) VALUES('chat', 0)",
        },
        // 5: the store transactions whose receipts "Verify_Purchase" accepted; the key makes each
        // receipt count once.
        {
            "CREATE TABLE purchases("
            " transaction_id TEXT PRIMARY KEY,"
            " player_id TEXT NOT NULL REFERENCES players(id),"
            " product_id TEXT NOT NULL,"
            " verified_ms BIGINT NOT NULL)",
        },
    };
    return list;
}

}  // namespace

int PgSchema::latestVersion()
{
    return static_cast<int>(migrations().size());
}

const std::vector<std::string_view>& PgSchema::migration(int version)
{
    return schemaStep(migrations(), version);
}

}  // namespace server
