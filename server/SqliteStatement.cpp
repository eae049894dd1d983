/*
 * Lends out one cached sqlite3_stmt for a single use: parameters are bound, rows stepped, columns
 * read from the row the last step delivered, and the destructor readies the statement for its next
 * use. SQLite errors while binding or stepping become exceptions carrying the connection's
 * message.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

namespace {

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK) {
        throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db));
    }
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement)
{
}

// Resetting ends a SELECT left half read. Clearing the bindings drops values and bindKept()
// pointers that would otherwise stay in the cached statement after their texts are gone.
SqliteStatement::~SqliteStatement()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    check(db_, sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindKept(int index, std::string_view text)
{
    check(db_, sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    check(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    check(db_, sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(db_));
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

// SQLite keeps this count per connection and leaves out rows changed by triggers, so it must be
// read before another statement writes.
int SqliteStatement::changes() const
{
    return sqlite3_changes(db_);
}

std::string SqliteStatement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // NULL and an empty text both come out empty; isNull() tells them apart.
    if (data == nullptr) {
        return {};
    }
    return std::string(data, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace server
