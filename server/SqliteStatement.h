#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// One use of a prepared statement: values are bound by position (from 1), rows are stepped, and
/// the statement is reset when this object goes. The statement itself stays cached by its owner.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Binds a text (copied).
    SqliteStatement& bind(int index, std::string_view text);
    /// Binds a text without copying it: it must outlive this statement object (large values).
    SqliteStatement& bindKept(int index, std::string_view text);
    /// Binds a 64-bit integer.
    SqliteStatement& bind(int index, std::int64_t value);
    /// Binds SQL NULL.
    SqliteStatement& bindNull(int index);

    /// Steps once: true when a row is ready, false when done. Throws on an error.
    bool step();
    /// Steps to the end, expecting no rows. Throws on an error.
    void run();
    /// Rows the last run statement of the connection inserted, changed or deleted.
    int changes() const;

    /// Column values of the current row (from 0).
    std::string text(int column) const;
    std::int64_t int64(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

}  // namespace server
