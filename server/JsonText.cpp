#include "server/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Writes a code point of an escape as the library writes it: short escapes, \u00xx for the other
// control characters, UTF-8 for everything else.
void writeCodePoint(std::string& out, std::uint32_t cp)
{
    switch (cp) {
    case 0x08:
        out += "\\b";
        return;
    case 0x09:
        out += "\\t";
        return;
    case 0x0A:
        out += "\\n";
        return;
    case 0x0C:
        out += "\\f";
        return;
    case 0x0D:
        out += "\\r";
        return;
    case 0x22:
        out += "\\\"";
        return;
    case 0x5C:
        out += "\\\\";
        return;
    default:
        break;
    }
    if (cp <= 0x1F) {
        static constexpr char Hex[] = "0123456789abcdef";
        out += "\\u00";
        out += Hex[cp >> 4];
        out += Hex[cp & 0xF];
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Reader {
public:
    Reader(std::string_view in, int maxDepth) : in_(in), maxDepth_(maxDepth) {}

    /// Reads one value into `out`. `pathLevel` is 0 for the top object and 1 for the object in its
    /// `outer` member while detaching; -1 elsewhere.
    bool value(std::string& out, int depth, int pathLevel)
    {
        skipSpace();
        if (pos_ >= in_.size()) {
            return false;
        }
        switch (in_[pos_]) {
        case '{':
            return object(out, depth + 1, pathLevel);
        case '[':
            return array(out, depth + 1);
        case '"':
            return string(out);
        case 't':
            return literal(out, "true");
        case 'f':
            return literal(out, "false");
        case 'n':
            return literal(out, "null");
        default:
            return number(out);
        }
    }

    /// Whether only white space follows.
    bool atEnd()
    {
        skipSpace();
        return pos_ == in_.size();
    }

    bool wide = false;
    std::string_view outer;
    std::string_view inner;
    std::optional<std::string> detached;

private:
    void skipSpace()
    {
        while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n' || in_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool next(char wanted)
    {
        skipSpace();
        if (pos_ < in_.size() && in_[pos_] == wanted) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool object(std::string& out, int depth, int pathLevel)
    {
        if (depth > maxDepth_) {
            return false;
        }
        ++pos_;
        out += '{';
        if (next('}')) {
            out += '}';
            return true;
        }
        // This object's keys start here on the stack of open objects' keys.
        const size_t firstKey = keys_.size();
        while (true) {
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != '"') {
                return false;
            }
            const size_t keyFrom = out.size() + 1;
            if (!string(out)) {
                return false;
            }
            const std::string_view key(out.data() + keyFrom, out.size() - keyFrom - 1);
            for (size_t k = firstKey; k < keys_.size(); ++k) {
                if (std::string_view(out.data() + keys_[k].first, keys_[k].second) == key) {
                    return false;
                }
            }
            keys_.emplace_back(keyFrom, key.size());
            if (!next(':')) {
                return false;
            }
            out += ':';
            if (pathLevel == 1 && key == inner) {
                detached.emplace();
                detached->reserve(in_.size() - pos_);
                if (!value(*detached, depth, -1)) {
                    return false;
                }
                out += "null";
            } else if (!value(out, depth, pathLevel == 0 && key == outer ? 1 : -1)) {
                return false;
            }
            if (next(',')) {
                out += ',';
                continue;
            }
            if (next('}')) {
                out += '}';
                keys_.resize(firstKey);
                return true;
            }
            return false;
        }
    }

    bool array(std::string& out, int depth)
    {
        if (depth > maxDepth_) {
            return false;
        }
        ++pos_;
        out += '[';
        if (next(']')) {
            out += ']';
            return true;
        }
        while (true) {
            if (!value(out, depth, -1)) {
                return false;
            }
            if (next(',')) {
                out += ',';
                continue;
            }
            if (next(']')) {
                out += ']';
                return true;
            }
            return false;
        }
    }

    bool literal(std::string& out, std::string_view word)
    {
        if (in_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        out += word;
        return true;
    }

    bool number(std::string& out)
    {
        const size_t from = pos_;
        const bool negative = in_[pos_] == '-';
        if (negative) {
            ++pos_;
        }
        if (pos_ >= in_.size() || !isDigit(in_[pos_])) {
            return false;
        }
        if (in_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                ++pos_;
            }
        }
        bool fraction = false;
        if (pos_ < in_.size() && in_[pos_] == '.') {
            fraction = true;
            if (++pos_ >= in_.size() || !isDigit(in_[pos_])) {
                return false;
            }
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                ++pos_;
            }
        }
        if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
            fraction = true;
            if (++pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) {
                ++pos_;
            }
            if (pos_ >= in_.size() || !isDigit(in_[pos_])) {
                return false;
            }
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                ++pos_;
            }
        }
        const char* first = in_.data() + from;
        const char* last = in_.data() + pos_;
        // Up to 18 digits always fit and are written back as they stand (JSON has no leading zeros);
        // only "-0" reads as 0.
        if (!fraction && last - first <= (negative ? 19 : 18) && !(negative && last - first == 2 && first[1] == '0')) {
            out.append(first, last);
            return true;
        }
        if (!fraction) {
            char text[24];
            std::to_chars_result written{};
            if (negative) {
                std::int64_t whole = 0;
                if (std::from_chars(first, last, whole).ec == std::errc()) {
                    written = std::to_chars(text, text + sizeof text, whole);
                }
            } else {
                std::uint64_t whole = 0;
                if (std::from_chars(first, last, whole).ec == std::errc()) {
                    written = std::to_chars(text, text + sizeof text, whole);
                }
            }
            if (written.ptr != nullptr) {
                out.append(text, written.ptr);
                return true;
            }
            // Beyond 64 bits: the library reads it as a floating-point number, and so does this.
            wide = true;
        }
        // Read and written by the library's own routines, so that the digits are the same.
        char buffer[64];
        const size_t length = static_cast<size_t>(last - first);
        const std::string longToken = length < sizeof buffer ? std::string() : std::string(first, last);
        if (length < sizeof buffer) {
            std::copy(first, last, buffer);
            buffer[length] = '\0';
        }
        const double number = std::strtod(length < sizeof buffer ? buffer : longToken.c_str(), nullptr);
        if (!std::isfinite(number)) {
            return false;
        }
        out.append(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number));
        return true;
    }

    // The length of the UTF-8 sequence at pos_ (its first byte 0x80 or above), 0 when invalid.
    size_t sequenceLength() const
    {
        const auto byte = [this](size_t at) {
            return at < in_.size() ? static_cast<unsigned char>(in_[at]) : 0u;
        };
        const auto within = [](unsigned int b, unsigned int low, unsigned int high) { return b >= low && b <= high; };
        const unsigned int b0 = byte(pos_);
        const unsigned int b1 = byte(pos_ + 1);
        if (within(b0, 0xC2, 0xDF)) {
            return within(b1, 0x80, 0xBF) ? 2 : 0;
        }
        const bool tail2 = within(byte(pos_ + 2), 0x80, 0xBF);
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            const unsigned int low = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned int high = b0 == 0xED ? 0x9F : 0xBF;
            return within(b1, low, high) && tail2 ? 3 : 0;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            const unsigned int low = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned int high = b0 == 0xF4 ? 0x8F : 0xBF;
            return within(b1, low, high) && tail2 && within(byte(pos_ + 3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    bool hex4(std::uint32_t& cp)
    {
        if (pos_ + 4 > in_.size()) {
            return false;
        }
        const char* from = in_.data() + pos_;
        const auto [end, error] = std::from_chars(from, from + 4, cp, 16);
        pos_ += 4;
        return error == std::errc() && end == from + 4;
    }

    bool escape(std::string& out)
    {
        if (++pos_ >= in_.size()) {
            return false;
        }
        const char c = in_[pos_++];
        switch (c) {
        case '"':
            out += "\\\"";
            return true;
        case '\\':
            out += "\\\\";
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += "\\b";
            return true;
        case 'f':
            out += "\\f";
            return true;
        case 'n':
            out += "\\n";
            return true;
        case 'r':
            out += "\\r";
            return true;
        case 't':
            out += "\\t";
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        std::uint32_t cp = 0;
        if (!hex4(cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (in_.substr(pos_, 2) != "\\u") {
                return false;
            }
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        writeCodePoint(out, cp);
        return true;
    }

    bool string(std::string& out)
    {
        ++pos_;
        out += '"';
        // Runs of bytes that stay as written (printable ASCII and valid UTF-8) are copied at once.
        size_t from = pos_;
        while (pos_ < in_.size()) {
            const auto c = static_cast<unsigned char>(in_[pos_]);
            if (PlainByte[c]) {
                ++pos_;
                continue;
            }
            if (c >= 0x80) {
                const size_t length = sequenceLength();
                if (length == 0) {
                    return false;
                }
                pos_ += length;
                continue;
            }
            out.append(in_.data() + from, pos_ - from);
            if (c == '"') {
                ++pos_;
                out += '"';
                return true;
            }
            if (c != '\\' || !escape(out)) {
                return false;
            }
            from = pos_;
        }
        return false;
    }

    // Bytes of a string that are written back as they stand: printable ASCII but the quote and the
    // backslash.
    static constexpr std::array<bool, 256> PlainByte = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) {
            plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        }
        return plain;
    }();

    std::string_view in_;
    size_t pos_ = 0;
    const int maxDepth_;
    // Offsets and lengths of the keys of the open objects in their output, to find a key given twice.
    std::vector<std::pair<size_t, size_t>> keys_;
};

}  // namespace

std::optional<JsonText::Detached> JsonText::detach(std::string_view text, int maxDepth, std::string_view outer,
                                                   std::string_view inner)
{
    Reader reader(text, maxDepth);
    reader.outer = outer;
    reader.inner = inner;
    Detached result;
    result.rest.reserve(text.size());
    if (!reader.value(result.rest, 0, 0) || !reader.atEnd()) {
        return std::nullopt;
    }
    result.value = std::move(reader.detached);
    result.wideInteger = reader.wide;
    return result;
}

std::optional<std::string> JsonText::compact(std::string_view text, int maxDepth)
{
    Reader reader(text, maxDepth);
    std::string out;
    out.reserve(text.size());
    if (!reader.value(out, 0, -1) || !reader.atEnd()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace server
