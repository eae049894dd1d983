#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/StorageRecords.h"

namespace server {

/// Builds a player's account document from its stored members, in the document's member order.
class Documents {
public:
    /// The document text, or none while no save section is stored. The public view (for other
    /// players) holds only Common, PC, Weapons, Symbols, Relics and Shop.
    static std::optional<std::string> assemble(const std::vector<MemberRecord>& members, bool publicView);
};

}  // namespace server
