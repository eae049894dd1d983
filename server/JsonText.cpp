#include "server/JsonText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

namespace {

static_assert(std::endian::native == std::endian::little, "the string scan reads eight bytes as one word");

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

    /// Reads one value; `out` is where the text goes. `pathLevel` is 0 for the top object and 1 for
    /// the object in its `outer` member while detaching; -1 elsewhere.
    bool read(std::string& out, int pathLevel)
    {
        out_ = &out;
        copyFrom_ = pos_;
        if (!value(0, pathLevel)) {
            return false;
        }
        flush();
        return true;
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
    // The output is the input but where they differ (white space, escapes, some numbers, the
    // detached value): bytes from copyFrom_ on are copied to the output only when such a place comes
    // or the value ends, so a compact text is copied in one piece.
    void flush()
    {
        out_->append(in_.data() + copyFrom_, pos_ - copyFrom_);
        copyFrom_ = pos_;
    }
    // Replaces the input from pos_ to `to` by `text`.
    void replace(size_t to, std::string_view text)
    {
        flush();
        out_->append(text);
        pos_ = copyFrom_ = to;
    }

    bool value(int depth, int pathLevel)
    {
        skipSpace();
        if (pos_ >= in_.size()) {
            return false;
        }
        switch (in_[pos_]) {
        case '{':
            return object(depth + 1, pathLevel);
        case '[':
            return array(depth + 1);
        case '"':
            return string(nullptr);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        if (pos_ < in_.size() && isSpace(in_[pos_])) {
            flush();
            while (pos_ < in_.size() && isSpace(in_[pos_])) {
                ++pos_;
            }
            copyFrom_ = pos_;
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

    // Whether `key` was given before in the object whose keys start at `firstKey`; `seen` holds a bit
    // of each of its keys' sums, so that most keys are compared with none. Objects of many keys are
    // looked up in a set, so that a crafted body cannot make this quadratic.
    // An object's keys past the first few, in an open-addressed table: a slice of slots_ (a power of two
    // long) above the tables of the objects around it, so that the tables of all open objects share one
    // buffer and a key costs no allocation.
    struct KeyTable {
        size_t first = 0;
        size_t size = 0;
        size_t count = 0;
    };

    // Puts `key` in the table (the last slice of slots_); false when it is there already.
    bool insertKey(KeyTable& table, std::string_view key)
    {
        if (2 * (table.count + 1) > table.size) {
            // Twice as long: filled above the old slice, then moved down over it.
            const size_t grown = 2 * table.size;
            slots_.resize(table.first + table.size + grown);
            const KeyTable wider{table.first + table.size, grown, table.count};
            for (size_t i = table.first; i < table.first + table.size; ++i) {
                if (slots_[i].data() != nullptr) {
                    placeKey(wider, slots_[i]);
                }
            }
            std::copy(slots_.begin() + static_cast<std::ptrdiff_t>(wider.first), slots_.end(),
                      slots_.begin() + static_cast<std::ptrdiff_t>(table.first));
            slots_.resize(table.first + grown);
            table.size = grown;
        }
        if (!placeKey(table, key)) {
            return false;
        }
        ++table.count;
        return true;
    }

    bool placeKey(const KeyTable& table, std::string_view key)
    {
        const size_t mask = table.size - 1;
        for (size_t i = std::hash<std::string_view>{}(key) & mask;; i = (i + 1) & mask) {
            std::string_view& slot = slots_[table.first + i];
            if (slot.data() == nullptr) {
                slot = key;
                return true;
            }
            if (same(slot, key)) {
                return false;
            }
        }
    }

    bool repeated(std::string_view key, size_t firstKey, std::uint64_t& seen, std::optional<KeyTable>& many)
    {
        constexpr size_t Linear = 16;
        if (many) {
            return !insertKey(*many, key);
        }
        const std::uint64_t bit = std::uint64_t{1}
                                  << ((key.size() * 7 + (key.empty() ? 0u : static_cast<unsigned char>(key.back()))) % 64);
        if ((seen & bit) != 0) {
            for (size_t k = firstKey; k < keys_.size(); ++k) {
                if (same(keys_[k], key)) {
                    return true;
                }
            }
        }
        seen |= bit;
        keys_.push_back(key);
        if (keys_.size() - firstKey > Linear) {
            many.emplace(KeyTable{slots_.size(), 4 * Linear, 0});
            slots_.resize(slots_.size() + many->size);
            for (size_t k = firstKey; k < keys_.size(); ++k) {
                insertKey(*many, keys_[k]);  // distinct: checked on the way in
            }
            keys_.resize(firstKey);
        }
        return false;
    }

    bool object(int depth, int pathLevel)
    {
        if (depth > maxDepth_) {
            return false;
        }
        ++pos_;
        if (next('}')) {
            return true;
        }
        // This object's keys start here on the stack of open objects' keys.
        const size_t firstKey = keys_.size();
        std::optional<KeyTable> many;
        std::uint64_t seen = 0;
        while (true) {
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != '"') {
                return false;
            }
            std::string_view key;
            if (!string(&key) || repeated(key, firstKey, seen, many)) {
                return false;
            }
            if (!next(':')) {
                return false;
            }
            if (pathLevel == 1 && key == inner) {
                skipSpace();
                flush();
                std::string* rest = out_;
                detached.emplace();
                detached->reserve(in_.size() - pos_);
                out_ = &*detached;
                if (!value(depth, -1)) {
                    return false;
                }
                flush();
                out_ = rest;
                out_->append("null");
            } else if (!value(depth, pathLevel == 0 && key == outer ? 1 : -1)) {
                return false;
            }
            if (next(',')) {
                continue;
            }
            if (next('}')) {
                keys_.resize(firstKey);
                if (many) {
                    slots_.resize(many->first);
                }
                return true;
            }
            return false;
        }
    }

    bool array(int depth)
    {
        if (depth > maxDepth_) {
            return false;
        }
        ++pos_;
        if (next(']')) {
            return true;
        }
        while (true) {
            if (!value(depth, -1)) {
                return false;
            }
            if (next(',')) {
                continue;
            }
            if (next(']')) {
                return true;
            }
            return false;
        }
    }

    bool literal(std::string_view word)
    {
        if (in_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool number()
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
        const size_t to = pos_;
        const char* first = in_.data() + from;
        const char* last = in_.data() + to;
        // Up to 18 digits always fit and are written back as they stand (JSON has no leading zeros);
        // only "-0" reads as 0.
        if (!fraction && last - first <= (negative ? 19 : 18) && !(negative && last - first == 2 && first[1] == '0')) {
            return true;
        }
        pos_ = from;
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
                replace(to, std::string_view(text, static_cast<size_t>(written.ptr - text)));
                return true;
            }
            // Beyond 64 bits: the library reads it as a floating-point number, and so does this.
            wide = true;
        }
        // A save repeats a few fractions (0.0, 1.5) many times: those read before are not read again.
        const std::string_view token(first, static_cast<size_t>(last - first));
        KnownNumber& known = knownNumbers_[(token.size() * 31 + static_cast<unsigned char>(token.back())) %
                                           knownNumbers_.size()];
        if (fraction && known.in == token) {
            if (known.out == token) {
                pos_ = to;
            } else {
                replace(to, known.out);
            }
            return true;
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
        const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number);
        // Most fractions (1.5, 3.0) are written back as they came.
        const std::string_view written(buffer, static_cast<size_t>(end - buffer));
        if (fraction && token.size() <= MaxKnownNumber) {
            known.in.assign(token);
            known.out.assign(written);
        }
        if (written == std::string_view(first, length)) {
            pos_ = to;
        } else {
            replace(to, written);
        }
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

    // Reads the escape at pos_ into `text`, the form the library writes.
    bool escape(std::string& text)
    {
        if (++pos_ >= in_.size()) {
            return false;
        }
        const char c = in_[pos_++];
        switch (c) {
        case '"':
            text += "\\\"";
            return true;
        case '\\':
            text += "\\\\";
            return true;
        case '/':
            text += '/';
            return true;
        case 'b':
            text += "\\b";
            return true;
        case 'f':
            text += "\\f";
            return true;
        case 'n':
            text += "\\n";
            return true;
        case 'r':
            text += "\\r";
            return true;
        case 't':
            text += "\\t";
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
        writeCodePoint(text, cp);
        return true;
    }

    // Reads a string; `key`, when given, is set to its text as written out (without the quotes),
    // which stays valid while the reader lives.
    bool string(std::string_view* key)
    {
        ++pos_;
        const size_t begin = pos_;
        // The string as written out, from the first escape on; until then it is the input itself.
        std::string* escaped = nullptr;
        // Runs of bytes that stay as written (printable ASCII and valid UTF-8) are copied at once.
        size_t from = pos_;
        while (pos_ < in_.size()) {
            // Eight bytes at a time up to the first that needs a look (for most strings, the quote).
            while (pos_ + 8 <= in_.size()) {
                const std::uint64_t special = specialBytes(pos_);
                if (special != 0) {
                    pos_ += static_cast<size_t>(std::countr_zero(special)) / 8;
                    break;
                }
                pos_ += 8;
            }
            if (pos_ >= in_.size()) {
                break;
            }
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
            if (c == '"') {
                if (escaped != nullptr) {
                    escaped->append(in_.data() + from, pos_ - from);
                    out_->append(*escaped);
                    copyFrom_ = pos_;
                }
                if (key != nullptr) {
                    *key = escaped != nullptr ? std::string_view(*escaped) : in_.substr(begin, pos_ - begin);
                }
                ++pos_;
                return true;
            }
            if (c != '\\') {
                return false;
            }
            if (escaped == nullptr) {
                // The string goes out as written from here: what precedes it now, the string itself
                // when it ends.
                out_->append(in_.data() + copyFrom_, begin - copyFrom_);
                copyFrom_ = begin;
                escaped = &escapedTexts_.emplace_back(in_.substr(begin, pos_ - begin));
            } else {
                escaped->append(in_.data() + from, pos_ - from);
            }
            if (!escape(*escaped)) {
                return false;
            }
            from = pos_;
        }
        return false;
    }

    // The high bit set in each of the eight bytes at `at` that is not plain (see PlainByte); bits
    // above the lowest may be set wrongly, the lowest is exact.
    std::uint64_t specialBytes(size_t at) const
    {
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = 0x8080808080808080ULL;
        std::uint64_t word = 0;
        std::memcpy(&word, in_.data() + at, sizeof word);
        const auto zeroByte = [](std::uint64_t x) { return (x - Ones) & ~x & Highs; };
        const std::uint64_t control = (word - Ones * 0x20) & ~word & Highs;
        return zeroByte(word ^ (Ones * '"')) | zeroByte(word ^ (Ones * '\\')) | control | (word & Highs);
    }

    static bool same(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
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

    struct KnownNumber {
        std::string in;
        std::string out;
    };
    static constexpr size_t MaxKnownNumber = 24;
    std::array<KnownNumber, 8> knownNumbers_;

    std::string_view in_;
    size_t pos_ = 0;
    const int maxDepth_;
    std::string* out_ = nullptr;
    size_t copyFrom_ = 0;
    // The keys of the open objects (of few keys each), to find a key given twice.
    std::vector<std::string_view> keys_;
    // The key tables of the open objects of many keys (a null view is a free slot).
    std::vector<std::string_view> slots_;
    // Strings with escapes as written out; a deque keeps the keys' views valid.
    std::deque<std::string> escapedTexts_;
};

}  // namespace

std::optional<JsonText::Detached> JsonText::detach(std::string_view text, int maxDepth, std::string_view outer,
                                                   std::string_view inner)
{
    Reader reader(text, maxDepth);
    reader.outer = outer;
    reader.inner = inner;
    Detached result;
    if (!reader.read(result.rest, 0) || !reader.atEnd()) {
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
    if (!reader.read(out, -1) || !reader.atEnd()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace server
