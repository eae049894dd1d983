#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

namespace server {

/// A schema as its migrations: entry n - 1 brings a database from version n - 1 to n.
using SchemaSteps = std::vector<std::vector<std::string_view>>;

/// The statements of migration `version` of `steps`. Throws std::out_of_range outside 1 to steps.size().
inline const std::vector<std::string_view>& schemaStep(const SchemaSteps& steps, int version)
{
    if (version < 1 || version > static_cast<int>(steps.size())) {
        throw std::out_of_range("no such schema migration");
    }
    return steps[static_cast<size_t>(version - 1)];
}

}  // namespace server
