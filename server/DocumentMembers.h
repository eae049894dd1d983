#pragma once

#include <array>
#include <string_view>

namespace server {

/// The JSON kind a stored member must have.
enum class MemberKind { Object, Array, Boolean, Integer };

/// One member of a player's account document.
struct DocumentMember {
    /// The save section number (1 to 12), or 0 for a member no save may write.
    int dataType = 0;
    /// The member's name in the document.
    std::string_view name;
    /// The JSON kind of its value.
    MemberKind kind = MemberKind::Object;
    /// Part of the public view another player may read (duel opponent, profile).
    bool isPublic = false;
};

/// The fixed table of document members: the twelve save sections and the three members only the
/// service writes. Save numbers map to members here and nowhere else.
class DocumentMembers {
public:
    /// Every member in the document's order.
    static const std::array<DocumentMember, 15>& all();
    /// The section member of a save number, or null outside 1 to 12.
    static const DocumentMember* bySection(long long dataType);
    /// A member by name, or null.
    static const DocumentMember* byName(std::string_view name);

    static constexpr std::string_view Common = "Common";
    static constexpr std::string_view Mail = "Mail";
    static constexpr std::string_view PvPRewardDisplay = "PvPRewardDisplay";
    static constexpr std::string_view NewPvPPoint = "NewPvPPoint";
    static constexpr std::string_view NewPvPRank = "NewPvPRank";
};

}  // namespace server
