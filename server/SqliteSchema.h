#pragma once

#include <string_view>
#include <vector>

namespace server {

/// The database schema as a list of migrations; migration n (from 1) brings a database from
/// schema version n - 1 to n. The version is kept in the database file's user version.
class SqliteSchema {
public:
    /// The schema version this server writes.
    static int latestVersion();
    /// The statements of migration `version`. [Limit: 1 to latestVersion()]
    static const std::vector<std::string_view>& migration(int version);
};

}  // namespace server
