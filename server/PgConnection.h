#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server {

/// A storage failure of the PostgreSQL server, with its SQLSTATE code.
class PgError : public std::runtime_error {
public:
    PgError(const std::string& message, std::string sqlState, bool connectionLost)
        : std::runtime_error(message), sqlState_(std::move(sqlState)), connectionLost_(connectionLost)
    {
    }
    const std::string& sqlState() const { return sqlState_; }
    /// A conflict with a concurrent transaction (serialization failure, deadlock, or a unique key
    /// taken meanwhile): running the whole transaction again is safe and may succeed.
    bool conflict() const;
    bool connectionLost() const { return connectionLost_; }

private:
    std::string sqlState_;
    bool connectionLost_;
};

/// One bound value of a statement: a text, a whole number or NULL. Values always travel apart from
/// the statement text.
struct PgValue {
    PgValue(std::string_view text) : value(std::string(text)) {}
    PgValue(const std::string& text) : value(text) {}
    PgValue(const char* text) : value(std::string(text)) {}
    PgValue(std::int64_t number) : value(std::to_string(number)) {}
    PgValue(int number) : value(std::to_string(number)) {}
    PgValue(std::nullopt_t) {}
    PgValue(const std::optional<std::string>& text) : value(text) {}
    PgValue(const std::optional<std::int64_t>& number)
    {
        if (number) {
            value = std::to_string(*number);
        }
    }

    std::optional<std::string> value;
};

/// A text[] value for one bound parameter: each element quoted, quotes and backslashes escaped.
std::string textArray(const std::vector<std::string>& items);

/// The rows of one statement's answer (values in text form).
class PgRows {
public:
    explicit PgRows(pg_result* result);
    ~PgRows();
    PgRows(PgRows&& other) noexcept;
    PgRows& operator=(PgRows&&) = delete;
    PgRows(const PgRows&) = delete;

    int size() const;
    bool empty() const { return size() == 0; }
    std::string text(int row, int column) const;
    std::int64_t int64(int row, int column) const;
    bool isNull(int row, int column) const;

private:
    pg_result* result_;
};

/// One connection to a PostgreSQL server. Statements run with bound values are prepared once per
/// connection and reused. Not thread-safe: its owner serialises the calls.
class PgConnection {
public:
    /// Connects to `target` (a postgresql:// URI or key=value text). Throws PgError with the server's
    /// reason; the target itself (which may hold a password) is never part of the message.
    explicit PgConnection(const std::string& target);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs statement text that takes no values (several statements allowed).
    void exec(std::string_view sql);
    /// Runs one statement with values bound to $1, $2, ...
    PgRows run(std::string_view sql, std::initializer_list<PgValue> values = {});

    /// Whether the connection is lost; reconnect() opens it again (prepared statements are remade).
    bool broken() const;
    void reconnect();
    /// Whether a statement failed with a conflict (PgError::conflict) since clearConflict(): a later
    /// failure of the same transaction then only reports that it was aborted.
    bool conflictSeen() const { return conflictSeen_; }
    void clearConflict() { conflictSeen_ = false; }

    /// The connection's socket, to wait on for notifications (LISTEN); -1 when there is none.
    int socket() const;
    /// Reads what the server has sent without blocking and returns the payloads of the
    /// notifications that came, oldest first. Throws PgError when the connection is lost.
    std::vector<std::string> notifications();

private:
    [[noreturn]] void fail(pg_result* result, std::string_view what);
    pg_result* check(pg_result* result, std::string_view what);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;
    bool conflictSeen_ = false;
};

}  // namespace server
