/*
 * Turns chat frames into JSON and back, and decides what becomes of a "say". relay takes the
 * object that parse returned and gives back either a finished frame or a reason for dropping it.
 * Operator lines need only a known type; player lines have their key split, checked and rebuilt
 * from what the server knows of the sender. No state is kept between calls, so the caller applies
 * a returned mute itself.
 */
#include "server/ChatLine.h"

#include <array>
#include <charconv>

#include "server/DisplayName.h"
#include "wordmask/WordMask.h"

namespace server {

namespace {

constexpr std::array<std::string_view, 4> kOperatorTypes = {"Notice", "KickUser", "ChatStop", "KickAll"};
constexpr std::string_view kPvPOpen = "(PvP 우승 ";
constexpr std::string_view kPvPClose = "회)";

bool isOperatorType(std::string_view type)
{
    for (const std::string_view name : kOperatorTypes) {
        if (type == name) {
            return true;
        }
    }
    return false;
}

std::string withoutBlanks(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Only these four ASCII characters are removed; the bytes of multi-byte UTF-8 characters
        // pass unchanged.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

bool allDigits(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The client's "[HH:mm]" at the start of field 2, kept: it is the sender's own local time.
std::string timePrefix(std::string_view field)
{
    if (field.size() >= 7 && field[0] == '[' && field[3] == ':' && field[6] == ']' && allDigits(field.substr(1, 2)) &&
        allDigits(field.substr(4, 2))) {
        return std::string(field.substr(0, 7));
    }
    return {};
}

// The client's duel-win suffix at the end of field 2, kept when it has the game's form.
std::string pvpSuffix(std::string_view field)
{
    const std::size_t open = field.rfind(kPvPOpen);
    if (open == std::string_view::npos || !field.ends_with(kPvPClose)) {
        return {};
    }
    // The subtraction cannot wrap: the opening ends in a space and the closing contains none, so
    // the two never overlap. With nothing between them the count is empty and allDigits refuses
    // it.
    const std::string_view count =
        field.substr(open + kPvPOpen.size(), field.size() - open - kPvPOpen.size() - kPvPClose.size());
    return allDigits(count) ? std::string(field.substr(open)) : std::string();
}

ChatVerdict drop(std::string reason)
{
    ChatVerdict verdict;
    verdict.dropped = std::move(reason);
    return verdict;
}

// The one member of a say's object, when it has exactly one whose value is a text.
const std::pair<std::string, const ChatLine::Json*> oneTextMember(const ChatLine::Json& data)
{
    // The returned pointer refers into data, so it is good only while data lives. A null pointer
    // means the shape was wrong.
    if (!data.is_object() || data.size() != 1 || !data.begin().value().is_string()) {
        return {std::string(), nullptr};
    }
    return {data.begin().key(), &data.begin().value()};
}

}  // namespace

std::string ChatLine::frame(std::string_view event, const Json& data)
{
    // Invalid UTF-8 is replaced on output; the default handler would throw instead.
    return Json::array({std::string(event), data}).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::pair<std::string, ChatLine::Json>> ChatLine::parse(std::string_view text)
{
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_array() || value.size() != 2 || !value[0].is_string() ||
        !value[1].is_object()) {
        return std::nullopt;
    }
    return std::make_pair(value[0].get<std::string>(), std::move(value[1]));
}

std::vector<std::string> ChatLine::fields(std::string_view key)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = key.find('|', start);
        // Empty fields are kept: "a||b" gives three, and an empty key gives one. The count is
        // always the number of bars plus one.
        out.emplace_back(key.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) {
            return out;
        }
        start = bar + 1;
    }
}

bool ChatLine::isInteger(std::string_view field)
{
    // Digits are tested apart from the sign, so "-" alone, "--5" and "+5" all fail.
    const std::string_view digits = field.starts_with('-') ? field.substr(1) : field;
    if (!allDigits(digits)) {
        return false;
    }
    std::int32_t value = 0;
    // Applies the 32-bit range: 2147483647 passes and 2147483648 is an error.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

ChatVerdict ChatLine::relay(const ChatSender& sender, const Json& data, std::span<const std::u16string> words)
{
    const auto [key, value] = oneTextMember(data);
    if (value == nullptr) {
        return drop("a say that is not one text member");
    }
    const std::string text = value->get<std::string>();

    if (sender.isOperator) {
        if (!isOperatorType(key)) {
            return drop("an operator line of unknown type \"" + key + "\"");
        }
        ChatVerdict verdict;
        // A ChatStop with text "p7" becomes ["say",{"operator":{"ChatStop":"p7"}}]; the text is
        // also returned as the id to mute.
        verdict.frame = frame("say", Json{{OperatorName, Json{{key, text}}}});
        if (key == "ChatStop") {
            verdict.mute = text;
        }
        return verdict;
    }

    const std::vector<std::string> parts = fields(key);
    if (parts.size() != 7) {
        return drop("a key of " + std::to_string(parts.size()) + " fields from " + sender.playerId);
    }
    // Indexes 2 to 5 are the third to sixth fields, hence i + 1 in the log line.
    for (std::size_t i = 2; i <= 5; ++i) {
        if (!isInteger(parts[i])) {
            return drop("a key with a non-integer in field " + std::to_string(i + 1) + " from " + sender.playerId);
        }
    }
    // Blanks go before the comparison, so "Kick User" is refused like "KickUser". The same
    // stripped type is put into the relayed key.
    const std::string type = withoutBlanks(parts[0]);
    if (isOperatorType(type)) {
        return drop("operator command " + type + " from player " + sender.playerId);
    }
    if (sender.chatBanned) {
        return drop("a line of chat-banned player " + sender.playerId);
    }
    if (sender.muted) {
        return drop("a line of muted player " + sender.playerId);
    }

    // The stored display name speaks for the sender; without one the id stands in for the nickname
    // and only the plain numbers come from the line.
    std::string nickname = sender.playerId;
    std::string frameId = parts[2];
    std::string faceId = parts[3];
    std::string level = parts[4];
    // The four reads of stored below rely on DisplayName::check having accepted the name.
    if (!sender.displayName.empty() && DisplayName::check(sender.displayName).empty()) {
        const std::vector<std::string> stored = fields(sender.displayName);
        nickname = stored[0];
        frameId = stored[1];
        faceId = stored[2];
        level = stored[3];
    }
    // For player p7 stored as "Ann|4|5|31", the key "Chat|[09:15]Bob(PvP 우승 3회)|1|2|30|0|x"
    // becomes "Chat|[09:15]Ann(PvP 우승 3회)|4|5|31|0|p7". The nickname and last field the client
    // sent are never used.
    const std::string stamped = type + "|" + timePrefix(parts[1]) + nickname + pvpSuffix(parts[1]) + "|" + frameId +
                                "|" + faceId + "|" + level + "|" + parts[5] + "|" + sender.playerId;
    // Only the type "Item" passes its text unmasked; every other type goes through the word mask.
    const std::string shown = type == "Item" ? text : wordmask::maskUtf8(text, words);
    ChatVerdict verdict;
    verdict.frame = frame("say", Json{{sender.playerId, Json{{stamped, shown}}}});
    return verdict;
}

}  // namespace server
