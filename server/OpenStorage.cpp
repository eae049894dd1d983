/*
 * Picks the storage backend from the start of the target: two PostgreSQL prefixes, matched
 * case-sensitively, or else SQLite, which gets the text as given.
 */
#include "server/OpenStorage.h"

#include "server/PgStorage.h"
#include "server/SqliteStorage.h"

namespace server {

bool isPostgresTarget(std::string_view target)
{
    return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

std::unique_ptr<Storage> openStorage(const std::string& target)
{
    if (isPostgresTarget(target)) {
        return std::make_unique<PgStorage>(target);
    }
    return std::make_unique<SqliteStorage>(target);
}

}  // namespace server
