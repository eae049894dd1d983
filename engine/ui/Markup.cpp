/*
 * Splits marked-up text into runs with one left-to-right scan and a stack of open colours. Plain
 * characters gather in a pending buffer, which is flushed as a run in the colour in force before a
 * tag changes the stack. Strip reuses the scan and joins the run texts.
 */
#include "engine/ui/Markup.h"

#include "engine/core/HexDigit.h"

namespace engine::ui {

namespace {

void appendRun(std::vector<TextRun>& runs, std::string& pending, Color color, bool marked)
{
    if (pending.empty()) {
        return;
    }
    // Neighbours of equal colour and mark merge, so "[ff0000]a[ff0000]b" gives one run, "ab".
    if (!runs.empty() && runs.back().color == color && runs.back().marked == marked) {
        runs.back().text += pending;
    } else {
        runs.push_back({pending, color, marked});
    }
    pending.clear();
}

}  // namespace

bool Markup::ParseHexColor(std::string_view text, std::size_t pos, Color& out)
{
    if (pos + 6 > text.size()) {
        return false;
    }
    int bytes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigitValue(text[pos + static_cast<std::size_t>(2 * i)]);
        const int lo = HexDigitValue(text[pos + static_cast<std::size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[i] = hi * 16 + lo;
    }
    // Written only once all six digits are valid, so a failed call leaves out untouched.
    out = Color::FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                           static_cast<std::uint8_t>(bytes[2]));
    return true;
}

std::vector<TextRun> Markup::Parse(std::string_view text, Color base, bool encoding)
{
    std::vector<TextRun> runs;
    if (!encoding) {
        if (!text.empty()) {
            runs.push_back({std::string(text), base, false});
        }
        return runs;
    }
    std::vector<Color> stack;
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            if (text.substr(i, 3) == "[-]") {
                if (!stack.empty()) {
                    // Flushed before the pop, because the pending text belongs to the colour being
                    // closed.
                    appendRun(runs, pending, stack.back(), true);
                    stack.pop_back();
                }
                i += 3;
                continue;
            }
            Color c;
            // For "[ff0000]" at i = 0 the digits fill 1 to 6 and the bracket is at 7. Anything
            // malformed falls through and stays as literal text.
            if (i + 7 < text.size() && text[i + 7] == ']' && ParseHexColor(text, i + 1, c)) {
                appendRun(runs, pending, stack.empty() ? base : stack.back(), !stack.empty());
                c.a = base.a;
                stack.push_back(c);
                i += 8;
                continue;
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    appendRun(runs, pending, stack.empty() ? base : stack.back(), !stack.empty());
    return runs;
}

std::string Markup::Strip(std::string_view text)
{
    std::string out;
    for (const TextRun& run : Parse(text, Color::white(), true)) {
        out += run.text;
    }
    return out;
}

}  // namespace engine::ui
