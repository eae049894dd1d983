#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/Storage.h"

namespace server {

/// Whether a database setting names a PostgreSQL server (postgresql:// or postgres://).
bool isPostgresTarget(std::string_view target);
/// The storage a database setting names: a PostgreSQL server, or else an SQLite file.
std::unique_ptr<Storage> openStorage(const std::string& target);

}  // namespace server
