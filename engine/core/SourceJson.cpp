/*
 * Parses JSON text into a tree that keeps number texts as written, the order of members and the
 * line of each value. parse() first tries DirectReader, a recursive reader that gives up without a
 * reason on anything unusual. The text is then read again from the start by nlohmann's SAX parser,
 * whose events Builder turns into the same kind of tree or into an error message. Both readers use
 * noteKey to refuse repeated keys and MaxDepth to bound the nesting. The finished tree is searched
 * with find() or converted by toJson(), which is where number texts become values.
 */
#include "engine/core/SourceJson.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

#include "engine/core/HexDigit.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The SAX events hand integers over as values only, which loses texts such as "-0". This scanner
// walks the same text and yields the number tokens in document order, one per number event.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    // Returns the next number token, or an empty view at the end of the text. In {"a1": -0, "b":
    // 1.50} it gives "-0", then "1.50": the digit in the key is passed over with its string. The
    // letters of true, false and null are passed over too, as a token starts only at a digit or a
    // minus.
    std::string_view next() {
        const std::size_t n = text_.size();
        while (pos_ < n) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            }
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                const std::size_t start = pos_;
                // Takes the longest run of number characters without checking its form; that is
                // left to the parser, which reports the number only after it has accepted it.
                while (pos_ < n && isNumberChar(text_[pos_])) {
                    ++pos_;
                }
                return text_.substr(start, pos_ - start);
            }
            ++pos_;
        }
        return {};
    }

    /// Line of the token that next() returned last.
    int line() const { return line_; }

private:
    void skipString() {
        const std::size_t n = text_.size();
        ++pos_;
        while (pos_ < n && text_[pos_] != '"') {
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        }
        ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Iterates the text for the parser and counts the lines it has passed, so that events know their line.
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The counter belongs to the caller and is shared by copies of the iterator, so the count
    // survives when the parser copies it. It must outlive them.
    LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        // Counts when the newline is left behind, not when it is looked at; reading a character
        // twice does not count it twice.
        if (*at_ == '\n') {
            ++*line_;
        }
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const LineCountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    int* line_;
};

std::string readableError(const std::string& what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest reads well on its own.
    const std::size_t close = what.find("] ");
    // Only a text that starts with the library's prefix is cut, after the first "] "; others are
    // returned unchanged.
    if (what.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
        return what.substr(close + 2);
    }
    return what;
}

// Chooses the type by the text: integers that fit 64 signed bits, then those that fit 64 unsigned
// bits, then doubles. 9223372036854775808 is one too large for the first and becomes unsigned;
// 18446744073709551616 is too large for both and becomes a double. "1.0" and "1e2" are doubles
// because of their form.
nlohmann::ordered_json numberFromText(const std::string& text) {
    const char* const first = text.data();
    const char* const last = text.data() + text.size();
    if (text.find_first_of(".eE") == std::string::npos) {
        std::int64_t signedValue = 0;
        const auto signedResult = std::from_chars(first, last, signedValue);
        if (signedResult.ec == std::errc() && signedResult.ptr == last) {
            return nlohmann::ordered_json(signedValue);
        }
        std::uint64_t unsignedValue = 0;
        const auto unsignedResult = std::from_chars(first, last, unsignedValue);
        if (unsignedResult.ec == std::errc() && unsignedResult.ptr == last) {
            return nlohmann::ordered_json(unsignedValue);
        }
    }
    // strtod gives the nearest double and infinity for an overflow, like nlohmann's own lexer.
    return nlohmann::ordered_json(std::strtod(text.c_str(), nullptr));
}

} // namespace

// Builds the tree from nlohmann's SAX events.
class SourceJson::Builder {
public:
    using json = nlohmann::json;

    explicit Builder(std::string_view text) : numbers_(text) {}

    /// The line the parser has reached; a string or literal ends on it, a bracket was just read on it.
    int* lineCounter() { return &line_; }

    bool null() { return addValue(SourceJson()); }

    bool boolean(bool value) {
        SourceJson node;
        node.kind_ = Kind::Bool;
        node.boolValue_ = value;
        return addValue(std::move(node));
    }

    // The values of the three number events are ignored; addNumber takes the text from the
    // scanner.
    bool number_integer(json::number_integer_t /*value*/) { return addNumber(); }
    bool number_unsigned(json::number_unsigned_t /*value*/) { return addNumber(); }
    bool number_float(json::number_float_t /*value*/, const json::string_t& /*text*/) { return addNumber(); }

    bool string(json::string_t& value) {
        SourceJson node;
        node.kind_ = Kind::String;
        node.text_ = std::move(value);
        return addValue(std::move(node));
    }

    bool binary(json::binary_t& /*value*/) {
        error_ = "binary values are not JSON text";
        return false;
    }

    bool start_object(std::size_t /*count*/) { return open(Kind::Object); }

    bool key(json::string_t& key) {
        // Checked when the key is read, before its value, so a repeated key stops the parse at
        // once.
        if (!stack_.back().node.noteKey(key)) {
            error_ = "repeated key \"" + key + "\" in one object";
            return false;
        }
        // The member can be added only when its value is complete, which for a container is many
        // events later.
        stack_.back().pendingKey = std::move(key);
        return true;
    }

    bool end_object() {
        // Moved out before the pop destroys the frame. addValue then sees the enclosing container
        // on top of the stack, or an empty stack for the root.
        SourceJson node = std::move(stack_.back().node);
        stack_.pop_back();
        return addValue(std::move(node));
    }

    bool start_array(std::size_t /*count*/) { return open(Kind::Array); }

    bool end_array() {
        SourceJson node = std::move(stack_.back().node);
        stack_.pop_back();
        return addValue(std::move(node));
    }

    // The position and token are dropped because the message already tells them; returning false
    // ends the parse.
    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& ex) {
        error_ = readableError(ex.what());
        return false;
    }

    std::optional<SourceJson>& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    // A container still being filled, with the key whose value is awaited. Arrays leave the key
    // unused.
    struct Frame {
        SourceJson node;
        std::string pendingKey;
    };

    bool open(Kind kind) {
        // The stack size is the number of containers already open, so exactly MaxDepth of them may
        // be nested, the same limit as in DirectReader.
        if (stack_.size() >= MaxDepth) {
            error_ = "nesting deeper than " + std::to_string(MaxDepth) + " levels";
            return false;
        }
        Frame frame;
        frame.node.kind_ = kind;
        // Set at the opening bracket. Since it is then not 0, addValue does not replace it with
        // the line of the closing one.
        frame.node.line_ = line_;
        stack_.push_back(std::move(frame));
        return true;
    }

    bool addNumber() {
        SourceJson node;
        node.kind_ = Kind::Number;
        // Must run exactly once for each number event, or all later numbers would get the text of
        // a neighbour.
        node.text_ = std::string(numbers_.next());
        // The parser reads one character past a number to find its end. For a 5 followed by a
        // newline line_ is already one too high, so the scanner's line is used.
        node.line_ = numbers_.line();
        return addValue(std::move(node));
    }

    bool addValue(SourceJson node) {
        // A line of 0 means not set yet; lines count from 1.
        if (node.line_ == 0) {
            node.line_ = line_;
        }
        if (stack_.empty()) {
            root_ = std::move(node);
            return true;
        }
        Frame& top = stack_.back();
        if (top.node.kind_ == Kind::Array) {
            top.node.items_.push_back(std::move(node));
        } else {
            top.node.members_.emplace_back(std::move(top.pendingKey), std::move(node));
        }
        return true;
    }

    NumberScanner numbers_;
    std::vector<Frame> stack_;
    std::optional<SourceJson> root_;
    std::string error_;
    int line_ = 1;
};

// Tells whether `key` is new in this object and, if there is an index, enters it. The caller must
// add the member next, before noting another key, because the index already records the position
// it will take.
bool SourceJson::noteKey(const std::string& key) {
    // Small objects, most rows of a table, are searched member by member; a key index is made only for
    // the large ones, once they grow past the threshold.
    bool repeated = false;
    if (!index_) {
        repeated = std::any_of(members_.begin(), members_.end(), [&key](const Member& member) { return member.first == key; });
        // Built just before the object grows past the threshold, from the members already present;
        // the new key is entered below. Without it each key of a large object would be compared
        // with all earlier ones.
        if (!repeated && members_.size() >= IndexThreshold) {
            index_ = std::make_shared<Index>();
            // Positions are stored, not pointers, so they stay right when the vector grows or the
            // node is moved.
            for (std::size_t i = 0; i < members_.size(); ++i) {
                index_->emplace(members_[i].first, i);
            }
        }
    } else {
        repeated = index_->find(key) != index_->end();
    }
    if (repeated) {
        return false;
    }
    if (index_) {
        // members_.size() is the place where the caller is about to append this key's member.
        index_->emplace(key, members_.size());
    }
    return true;
}

// Reads the well-formed texts that nearly every load brings (tables, scenes, settings) in one pass
// straight into the tree, some times faster than the events of the general reader. It accepts only texts
// the general reader accepts too and builds the same tree from them; anything else, a fault or a rare
// case such as a byte-order mark or a number near the limit of a double, it leaves to that reader, which
// also words the reason.
class SourceJson::DirectReader {
public:
    explicit DirectReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // True only if the text is one value with nothing but white space around it. On false `root`
    // may be partly filled and must be dropped.
    bool read(SourceJson& root) {
        if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
            return false;  // perhaps a byte-order mark
        }
        skipSpace();
        if (!value(root, 0)) {
            return false;
        }
        skipSpace();
        return at_ == end_;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        for (; at_ != end_; ++at_) {
            const char c = *at_;
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
        }
    }

    // `depth`: the containers open around the value.
    bool value(SourceJson& node, std::size_t depth) {
        if (at_ == end_) {
            return false;
        }
        // Callers have skipped the white space before the value, so this is the line of its first
        // character.
        node.line_ = line_;
        switch (*at_) {
        case '{':
            // The depth passed on counts the container about to be opened. The check against
            // MaxDepth there also bounds the recursion of this reader.
            return object(node, depth + 1);
        case '[':
            return array(node, depth + 1);
        case '"':
            node.kind_ = Kind::String;
            return string(node.text_);
        case 't':
            node.kind_ = Kind::Bool;
            node.boolValue_ = true;
            return literal("true");
        case 'f':
            node.kind_ = Kind::Bool;
            return literal("false");
        case 'n':
            // The node stays as constructed, which is what a null is.
            return literal("null");
        // Anything else is tried as a number, so a stray character such as the bracket in [1,]
        // fails there.
        default:
            node.kind_ = Kind::Number;
            return number(node.text_);
        }
    }

    // Looks only at the word itself; in "truex" the x is refused by the caller, which expects a
    // comma, a bracket or the end.
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool digits() {
        const char* const start = at_;
        while (at_ != end_ && isDigit(*at_)) {
            ++at_;
        }
        return at_ != start;
    }

    // Checks the form and copies the text without converting it. A part that needs digits and has
    // none is refused, as in "-", ".5", "5." or "1e".
    bool number(std::string& out) {
        const char* const start = at_;
        if (at_ != end_ && *at_ == '-') {
            ++at_;
        }
        const char* const whole = at_;
        // A leading zero stands alone: of "01" only the 0 is taken, and the 1 then fails as the
        // next item or as text after the end.
        if (at_ != end_ && *at_ == '0') {
            ++at_;
        } else if (!(at_ != end_ && *at_ != '0' && digits())) {
            return false;
        }
        const long wholeDigits = at_ - whole;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (!digits()) {
                return false;
            }
        }
        long exponent = 0;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            const bool negative = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '-' || *at_ == '+')) {
                ++at_;
            }
            const char* const first = at_;
            if (!digits()) {
                return false;
            }
            // Stops adding digits once the value is at least 100000, so a very long exponent
            // cannot overflow; it is far beyond the limit below in any case.
            for (const char* d = first; d != at_ && exponent < 100000; ++d) {
                exponent = exponent * 10 + (*d - '0');
            }
            exponent = negative ? -exponent : exponent;
        }
        // The general reader refuses a number too large for a double: those near the limit are left to it.
        if (wholeDigits + exponent > 300) {
            return false;
        }
        out.assign(start, at_);
        return true;
    }

    // The four hex digits of a \u escape, or -1.
    long hex4() {
        if (end_ - at_ < 4) {
            return -1;
        }
        long code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigitValue(*at_++);
            if (digit < 0) {
                return -1;
            }
            code = code * 16 + digit;
        }
        return code;
    }

    // At the backslash.
    bool escape(std::string& out) {
        ++at_;
        if (at_ == end_) {
            return false;
        }
        const char c = *at_++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        long code = hex4();
        // A low surrogate may only follow a high one, so here it is refused, as is the -1 of a bad
        // digit.
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate needs its low one next.
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                return false;
            }
            at_ += 2;
            const long low = hex4();
            // Also catches the -1 that hex4 returns for bad digits.
            if (low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8Append(out, static_cast<char32_t>(code));
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, at its lead byte.
    bool utf8() {
        const auto byte = [this](long i) { return static_cast<unsigned char>(at_[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;  // the range of the second byte; the others are 80..BF
        // C0 and C1 are left out, as they could only start an overlong form of an ASCII character.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // A second byte below A0 after E0 would be an overlong form, and one above 9F after ED
            // would encode a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // In the same way 90 after F0 keeps out overlong forms, and 8F after F4 keeps the code
            // point at or below 10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length is tested first so that the later bytes are read only if they exist.
        if (end_ - at_ < length || byte(1) < low || byte(1) > high) {
            return false;
        }
        for (int i = 2; i < length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF) {
                return false;
            }
        }
        at_ += length;
        return true;
    }

    // At the opening quote; runs without escapes are copied whole.
    bool string(std::string& out) {
        ++at_;
        const char* run = at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c == '\\') {
                out.append(run, at_);
                if (!escape(out)) {
                    return false;
                }
                run = at_;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++at_;
            } else if (!utf8()) {
                return false;
            }
        }
        return false;
    }

    // The braces are read here and the values by value(), which comes back here for nested
    // objects. After a comma the loop demands another key, so a comma before the closing brace
    // fails.
    bool object(SourceJson& node, std::size_t depth) {
        if (depth > MaxDepth) {
            return false;
        }
        node.kind_ = Kind::Object;
        ++at_;
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        while (true) {
            std::string key;
            if (at_ == end_ || *at_ != '"' || !string(key) || !node.noteKey(key)) {
                return false;
            }
            skipSpace();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            skipSpace();
            // The member is added first and its value read in place, which saves moving finished
            // subtrees. The reference holds because the nested calls add only to the containers
            // below it.
            node.members_.emplace_back(std::move(key), SourceJson());
            if (!value(node.members_.back().second, depth) || !nextItem('}')) {
                return false;
            }
            if (closed_) {
                return true;
            }
        }
    }

    bool array(SourceJson& node, std::size_t depth) {
        if (depth > MaxDepth) {
            return false;
        }
        node.kind_ = Kind::Array;
        ++at_;
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            // Added empty and filled in place, like the members of an object.
            node.items_.emplace_back();
            if (!value(node.items_.back(), depth) || !nextItem(']')) {
                return false;
            }
            if (closed_) {
                return true;
            }
        }
    }

    // After an element: a comma (then the next element) or the closing bracket, which sets closed_.
    bool nextItem(char close) {
        skipSpace();
        closed_ = at_ != end_ && *at_ == close;
        if (at_ == end_ || (*at_ != ',' && !closed_)) {
            return false;
        }
        ++at_;
        skipSpace();
        return true;
    }

    const char* at_;
    const char* const end_;
    int line_ = 1;
    bool closed_ = false;
};

// A refusal by the direct reader does not mean the text is wrong. Its partial tree is left unused,
// and `error` is written only if the second reader fails too.
std::optional<SourceJson> SourceJson::parse(std::string_view text, std::string* error) {
    SourceJson root;
    if (DirectReader(text).read(root)) {
        return root;
    }
    return parseThroughLibrary(text, error);
}

// Fills `error`, when given, in each case where it returns nothing.
std::optional<SourceJson> SourceJson::parseThroughLibrary(std::string_view text, std::string* error) {
    Builder builder(text);
    bool ok = false;
    try {
        // The counter is a member of the builder, so an event finds in it the line that the
        // iterator has reached.
        const LineCountingIterator first(text.data(), builder.lineCounter());
        const LineCountingIterator last(text.data() + text.size(), builder.lineCounter());
        ok = nlohmann::json::sax_parse(first, last, &builder);
    } catch (const nlohmann::json::exception& ex) {
        if (error != nullptr) {
            *error = readableError(ex.what());
        }
        return std::nullopt;
    }
    if (!ok || !builder.root().has_value()) {
        if (error != nullptr) {
            *error = builder.error().empty() ? "not a JSON text" : builder.error();
        }
        return std::nullopt;
    }
    // root() gives a reference, so without the move the whole tree would be copied.
    return std::move(builder.root());
}

// Gives nullptr for a missing key and for a node that is not an object, so the caller need not ask
// the kind first. The pointer leads into this node's own members and holds only while they are
// unchanged.
const SourceJson* SourceJson::find(std::string_view key) const {
    if (kind_ != Kind::Object) {
        return nullptr;
    }
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? nullptr : &members_[found->second].second;
    }
    for (const Member& member : members_) {
        if (member.first == key) {
            return &member.second;
        }
    }
    return nullptr;
}

// Elements of an array or members of an object; other kinds count as 0, just like an empty
// container.
std::size_t SourceJson::size() const {
    if (kind_ == Kind::Array) {
        return items_.size();
    }
    if (kind_ == Kind::Object) {
        return members_.size();
    }
    return 0;
}

// Copies the subtree into the library's type, recursing through arrays and objects. Line numbers
// are lost, and so is the exact spelling of numbers: 1.50 becomes the double 1.5 and -0 the
// integer 0.
nlohmann::ordered_json SourceJson::toJson() const {
    switch (kind_) {
    case Kind::Null:
        return nullptr;
    case Kind::Bool:
        return boolValue_;
    case Kind::Number:
        return numberFromText(text_);
    case Kind::String:
        return text_;
    case Kind::Array: {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const SourceJson& item : items_) {
            array.push_back(item.toJson());
        }
        return array;
    }
    case Kind::Object: {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const Member& member : members_) {
            // Keys are unique by noteKey, so no assignment replaces an earlier one, and
            // ordered_json keeps the members in the order of the text.
            object[member.first] = member.second.toJson();
        }
        return object;
    }
    }
    return nullptr;
}

} // namespace engine
