/*
 * Turns the block list into JSON text and back, and looks entries up by id. Reading is all or
 * nothing: one bad entry rejects the whole text, while an empty list is valid.
 */
#include "social/ChatBan.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::string ChatBan::ToJson() const
{
    Json list = Json::array();
    for (const ChatBanData& entry : m_List) {
        list.push_back(Json{{"ID", entry.ID}, {"Nick", entry.Nick}, {"Face", entry.Face}, {"Frame", entry.Frame}});
    }
    // Written on one line; bytes that are not valid UTF-8 are replaced, because the default
    // handler would throw on such a nickname.
    return Json{{"m_List", list}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ChatBan> ChatBan::FromJson(std::string_view text)
{
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("m_List") ||
        !document["m_List"].is_array()) {
        return std::nullopt;
    }
    ChatBan ban;
    for (const Json& row : document["m_List"]) {
        if (!row.is_object()) {
            return std::nullopt;
        }
        ChatBanData entry;
        // Pairs each member name with the address of its field, so one check serves all four
        // texts.
        for (auto [name, field] : {std::pair{"ID", &entry.ID}, std::pair{"Nick", &entry.Nick},
                                   std::pair{"Face", &entry.Face}, std::pair{"Frame", &entry.Frame}}) {
            const auto it = row.find(name);
            if (it == row.end() || !it->is_string()) {
                return std::nullopt;
            }
            *field = it->get<std::string>();
        }
        ban.m_List.push_back(std::move(entry));
    }
    return ban;
}

bool ChatBan::Contains(std::string_view id) const
{
    return std::any_of(m_List.begin(), m_List.end(), [&](const ChatBanData& entry) { return entry.ID == id; });
}
