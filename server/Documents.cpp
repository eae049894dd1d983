/*
 * Joins stored member rows into one JSON object text, taking order and visibility from the member
 * table and not from the rows.
 */
#include "server/Documents.h"

#include "server/DocumentMembers.h"

namespace server {

std::optional<std::string> Documents::assemble(const std::vector<MemberRecord>& members, bool publicView)
{
    bool hasSection = false;
    std::string text = "{";
    for (const DocumentMember& member : DocumentMembers::all()) {
        if (publicView && !member.isPublic) {
            continue;
        }
        for (const MemberRecord& row : members) {
            if (row.name != member.name) {
                continue;
            }
            // Rows numbered 0 alone make no document, and in the public view neither do private
            // sections, which were skipped above.
            hasSection = hasSection || member.dataType != 0;
            if (text.size() > 1) {
                text += ',';
            }
            // Stored values are canonical JSON written by this service, so they are pasted as they are.
            text += '"';
            text += member.name;
            text += "\":";
            text += row.value;
            // The first row of a name wins, so no key appears twice.
            break;
        }
    }
    text += '}';
    if (!hasSection) {
        return std::nullopt;
    }
    return text;
}

}  // namespace server
