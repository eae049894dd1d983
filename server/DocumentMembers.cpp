/*
 * Ties each member's name to its save number, JSON kind and public flag in one constant table, and
 * finds rows by number or by name. Both lookups return pointers into that table, which stay valid
 * for the whole run and are null when nothing matches.
 */
#include "server/DocumentMembers.h"

namespace server {

namespace {

// Document order; the numbers are the save sections' DataType values.
constexpr std::array<DocumentMember, 15> Members = {{
    {1, "Common", MemberKind::Object, true},
    {3, "Weapons", MemberKind::Object, true},
    {4, "Symbols", MemberKind::Object, true},
    {5, "Relics", MemberKind::Object, true},
    {2, "PC", MemberKind::Array, true},
    {6, "Missions", MemberKind::Object, false},
    {7, "Mail", MemberKind::Array, false},
    {8, "Inventory", MemberKind::Object, false},
    {9, "Adventure", MemberKind::Object, false},
    {10, "SeasonPass", MemberKind::Object, false},
    {11, "ChapterRewardInfo", MemberKind::Array, false},
    {12, "Shop", MemberKind::Object, true},
    {0, "PvPRewardDisplay", MemberKind::Boolean, false},
    {0, "NewPvPPoint", MemberKind::Integer, false},
    {0, "NewPvPRank", MemberKind::Integer, false},
}};

}  // namespace

const std::array<DocumentMember, 15>& DocumentMembers::all()
{
    return Members;
}

const DocumentMember* DocumentMembers::bySection(long long dataType)
{
    // Three rows share the number 0, so without this test a save number of 0 would find
    // PvPRewardDisplay.
    if (dataType < 1 || dataType > 12) {
        return nullptr;
    }
    for (const DocumentMember& member : Members) {
        if (member.dataType == dataType) {
            return &member;
        }
    }
    return nullptr;
}

const DocumentMember* DocumentMembers::byName(std::string_view name)
{
    // Unlike the lookup by number, this also finds the rows numbered 0. Case must match.
    for (const DocumentMember& member : Members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

}  // namespace server
