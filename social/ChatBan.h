#pragma once
// The block list document and its JSON text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "social/ChatBanData.h"

/// The blocked chatters in the order they were added.
struct ChatBan {
    std::vector<ChatBanData> m_List;

    /// {"m_List": [{"ID", "Nick", "Face", "Frame"}, ...]}, members in that order, all texts.
    std::string ToJson() const;
    /// The document of such a text; nothing when it is not one (a member missing or not a text).
    static std::optional<ChatBan> FromJson(std::string_view text);
    /// Whether an entry has this id.
    bool Contains(std::string_view id) const;
};
