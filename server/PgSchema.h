#pragma once

#include <string_view>
#include <vector>

namespace server {

/// The PostgreSQL schema as a list of migrations, numbered like the SQLite schema's (migration n
/// brings a database from version n - 1 to n, and version n holds the same data on both). The
/// version is kept in the table schema_version.
class PgSchema {
public:
    /// The schema version this server writes.
    static int latestVersion();
    /// The statements of migration `version`. [Limit: 1 to latestVersion()]
    static const std::vector<std::string_view>& migration(int version);
};

}  // namespace server
