#pragma once
// Reading relayed chat lines and showing other players' text safely.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// Static helpers of the chat's text. Main thread or any; no state.
class ChatText {
public:
    ChatText() = delete;

    /// One relayed line: the outer name (sender id or "operator"), the chat key and the text.
    struct Line {
        std::string outer;
        std::string key;
        std::string text;
    };

    /// The line of a relayed "say" object {outer: {key: text}}; the text is the JSON string's value
    /// (a text that is no string is dropped). Nothing when the object has another shape.
    static std::optional<Line> Read(const nlohmann::ordered_json& data);
    /// `text` with every colour tag ("[rrggbb]", "[-]") broken by a zero-width space after its "[",
    /// so a label that parses the game's own colours shows the tag literally.
    static std::string EscapeMarkup(std::string_view text);
};
