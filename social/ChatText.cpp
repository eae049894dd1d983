/*
 * Picks the key and text out of a relayed chat object, and breaks colour tags in text so that
 * labels print them literally.
 */
#include "social/ChatText.h"

#include "engine/ui/Markup.h"

namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

}  // namespace

std::optional<ChatText::Line> ChatText::Read(const nlohmann::ordered_json& data)
{
    if (!data.is_object() || data.empty()) {
        return std::nullopt;
    }
    const auto outer = data.begin();
    if (!outer.value().is_object() || outer.value().empty()) {
        return std::nullopt;
    }
    // Only the first entry on each level is read; further keys are ignored.
    const auto inner = outer.value().begin();
    if (!inner.value().is_string()) {
        return std::nullopt;
    }
    return Line{outer.key(), inner.key(), inner.value().get<std::string>()};
}

std::string ChatText::EscapeMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '[') {
            continue;
        }
        engine::Color ignored;
        // For "[ff0000]" at i = 0 the digits are at 1 to 6 and the "]" at 7, so the length test
        // must come first.
        const bool colour = i + 7 < text.size() && text[i + 7] == ']' &&
                            engine::ui::Markup::ParseHexColor(text, i + 1, ignored);
        const bool end = text.substr(i + 1, 2) == "-]";
        if (colour || end) {
            out += kZeroWidthSpace;
        }
    }
    return out;
}
