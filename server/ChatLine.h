#pragma once
// What the chat relay does with one frame: the wire form, and the rules a relayed "say" passes.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

/// Who sent a frame, as the relay knows it from the connection's first frame.
struct ChatSender {
    /// The back-end player id; "operator" for the console.
    std::string playerId;
    /// The back-end's stored display name ("name|frame|face|level"); may be empty.
    std::string displayName;
    bool isOperator = false;
    /// The account holds "ChatBan".
    bool chatBanned = false;
    /// Muted by a "ChatStop" since this connection began.
    bool muted = false;
};

/// The relay's answer to one "say".
struct ChatVerdict {
    /// The frame to send to everybody; empty when the line is dropped.
    std::string frame;
    /// Why the line was dropped (for the log); empty when relayed.
    std::string dropped;
    /// A "ChatStop" from the console: the player id to mute.
    std::string mute;
};

/// The relay's line rules. Stateless; thread-safe.
class ChatLine {
public:
    using Json = nlohmann::ordered_json;

    /// Largest frame a connection may send; a larger one ends that connection.
    static constexpr std::size_t MaxFrameBytes = 4096;
    /// The outer name of relayed operator commands.
    static constexpr const char* OperatorName = "operator";

    /// The text frame of an event: a JSON array of the event name and its one object.
    static std::string frame(std::string_view event, const Json& data);
    /// Reads a text frame; nothing when it is not [name, object].
    static std::optional<std::pair<std::string, Json>> parse(std::string_view text);

    /// The chat key's fields split on "|".
    static std::vector<std::string> fields(std::string_view key);
    /// Whether a key field is a decimal 32-bit integer (an optional "-", digits only).
    static bool isInteger(std::string_view field);

    /// A "say" from `sender` with object `data`. Players: one member whose name is a seven-field key
    /// with integers in fields 3 to 6 and whose value is a text; operator types are dropped; a
    /// chat-banned or muted sender is refused; the key is stamped with the stored display name and
    /// the sender's id, a Chat text masked with `words`; relayed under the player's id. The console:
    /// one of the four operator types as the whole key, relayed under "operator".
    static ChatVerdict relay(const ChatSender& sender, const Json& data, std::span<const std::u16string> words);
};

}  // namespace server
