/*
 * Wraps libpq so that connection and statement failures become PgError with an SQLSTATE where
 * there is one, and each result has one owner to free it. run() prepares a statement when it first
 * meets its text and later executes it by name, while exec() sends plain text. Both pass their
 * result through check(), which returns a good one and gives a bad one to fail() to free and
 * throw.
 */
#include "server/PgConnection.h"

#include <libpq-fe.h>


namespace server {

namespace {

std::string trimmed(const char* text)
{
    // libpq ends its messages with a newline, which would split a log line.
    std::string out = text != nullptr ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

}  // namespace

std::string textArray(const std::vector<std::string>& items)
{
    // The items a"b and c give {"a\"b","c"}, and an empty list gives {}. Quoting every item keeps
    // an empty text, or the word NULL, a plain text.
    std::string out = "{";
    for (const std::string& item : items) {
        if (out.size() > 1) {
            out += ',';
        }
        out += '"';
        for (const char c : item) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

bool PgError::conflict() const
{
    // serialization_failure, deadlock_detected, unique_violation (a key another transaction just took).
    return sqlState_ == "40001" || sqlState_ == "40P01" || sqlState_ == "23505";
}

PgRows::PgRows(pg_result* result) : result_(result) {}

PgRows::~PgRows()
{
    PQclear(result_);
}

PgRows::PgRows(PgRows&& other) noexcept : result_(other.result_)
{
    // Only one object may clear the result; PQclear ignores the null left here, and size() reads
    // it as 0.
    other.result_ = nullptr;
}

int PgRows::size() const
{
    return result_ != nullptr ? PQntuples(result_) : 0;
}

std::string PgRows::text(int row, int column) const
{
    return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgRows::int64(int row, int column) const
{
    // The column must hold a number. NULL arrives as empty text, on which stoll throws
    // std::invalid_argument and not PgError, so test isNull() first where NULL can occur.
    return std::stoll(PQgetvalue(result_, row, column));
}

bool PgRows::isNull(int row, int column) const
{
    return PQgetisnull(result_, row, column) != 0;
}

PgConnection::PgConnection(const std::string& target)
{
    conn_ = PQconnectdb(target.c_str());
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string reason = conn_ != nullptr ? trimmed(PQerrorMessage(conn_)) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to PostgreSQL: " + reason, "08001", true);
    }
    // Notices (e.g. "relation already exists, skipping") are not the operator's business.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(conn_);
}

bool PgConnection::broken() const
{
    return conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK;
}

void PgConnection::reconnect()
{
    // Prepared statements live in the server's session and end with it; a name kept from the old
    // one would be unknown to the new.
    prepared_.clear();
    PQreset(conn_);
    if (broken()) {
        throw PgError("cannot reconnect to PostgreSQL: " + trimmed(PQerrorMessage(conn_)), "08001", true);
    }
}

void PgConnection::fail(pg_result* result, std::string_view what)
{
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string reason = trimmed(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    if (reason.empty()) {
        reason = trimmed(PQerrorMessage(conn_));
    }
    // Built before PQclear because state points into the result.
    PgError error("storage: " + std::string(what) + ": " + reason, state != nullptr ? state : "", broken());
    PQclear(result);
    // The flag stays set when later statements of the aborted transaction fail with another code,
    // so a 40001 followed by a 25P02 still shows as a conflict.
    conflictSeen_ = conflictSeen_ || error.conflict();
    throw error;
}

pg_result* PgConnection::check(pg_result* result, std::string_view what)
{
    // libpq returns no result at all when it runs out of memory or cannot send, which counts as a
    // fatal error.
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail(result, what);
    }
    return result;
}

void PgConnection::exec(std::string_view sql)
{
    const std::string text(sql);
    PQclear(check(PQexec(conn_, text.c_str()), "statement failed"));
}

PgRows PgConnection::run(std::string_view sql, std::initializer_list<PgValue> values)
{
    const std::string text(sql);
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        // Entries are never removed singly, so the map's size is an unused number: s0, s1 and so
        // on. The text is entered only after PQprepare succeeds, so a failed one is prepared again
        // next time.
        const std::string name = "s" + std::to_string(prepared_.size());
        PQclear(check(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr), "cannot prepare a statement"));
        it = prepared_.emplace(text, name).first;
    }
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const PgValue& value : values) {
        if (value.value && value.value->find('\0') != std::string::npos) {
            // Text values travel NUL-terminated; cutting one short would store something else.
            throw PgError("storage: a text with a NUL character cannot be stored", "22021", false);
        }
        // These pointers borrow from values, which outlives the call below; a null pointer binds
        // SQL NULL.
        pointers.push_back(value.value ? value.value->c_str() : nullptr);
    }
    // The closing 0 asks for results in text form, which text() and int64() rely on.
    return PgRows(check(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(pointers.size()), pointers.data(),
                                       nullptr, nullptr, 0),
                        "statement failed"));
}

int PgConnection::socket() const
{
    return conn_ != nullptr ? PQsocket(conn_) : -1;
}

std::vector<std::string> PgConnection::notifications()
{
    // PQnotifies reads nothing from the socket itself, so waiting input is taken in first.
    // Notifications that arrived while run() was reading its answer are returned as well.
    if (PQconsumeInput(conn_) == 0 || broken()) {
        throw PgError("storage: the connection was lost: " + trimmed(PQerrorMessage(conn_)), "08006", true);
    }
    std::vector<std::string> payloads;
    while (PGnotify* notice = PQnotifies(conn_)) {
        payloads.emplace_back(notice->extra != nullptr ? notice->extra : "");
        // libpq allocates each notification and leaves it to the caller to free, once the payload
        // has been copied.
        PQfreemem(notice);
    }
    return payloads;
}

}  // namespace server
