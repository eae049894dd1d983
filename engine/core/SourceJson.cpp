#include "engine/core/SourceJson.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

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

    LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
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
    if (what.rfind("[json.exception.", 0) == 0 && close != std::string::npos) {
        return what.substr(close + 2);
    }
    return what;
}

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
        SourceJson& object = stack_.back().node;
        // Small objects, most rows of a table, are searched member by member; a key index is made
        // only for the large ones, once they grow past the threshold.
        bool repeated = false;
        if (object.index_.empty()) {
            repeated = std::any_of(object.members_.begin(), object.members_.end(),
                                   [&key](const Member& member) { return member.first == key; });
            if (!repeated && object.members_.size() >= IndexThreshold) {
                for (std::size_t i = 0; i < object.members_.size(); ++i) {
                    object.index_.emplace(object.members_[i].first, i);
                }
            }
        } else {
            repeated = object.index_.find(key) != object.index_.end();
        }
        if (repeated) {
            error_ = "repeated key \"" + key + "\" in one object";
            return false;
        }
        if (!object.index_.empty()) {
            object.index_.emplace(key, object.members_.size());
        }
        stack_.back().pendingKey = std::move(key);
        return true;
    }

    bool end_object() {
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

    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& ex) {
        error_ = readableError(ex.what());
        return false;
    }

    std::optional<SourceJson>& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    struct Frame {
        SourceJson node;
        std::string pendingKey;
    };

    bool open(Kind kind) {
        if (stack_.size() >= MaxDepth) {
            error_ = "nesting deeper than " + std::to_string(MaxDepth) + " levels";
            return false;
        }
        Frame frame;
        frame.node.kind_ = kind;
        frame.node.line_ = line_;
        stack_.push_back(std::move(frame));
        return true;
    }

    bool addNumber() {
        SourceJson node;
        node.kind_ = Kind::Number;
        node.text_ = std::string(numbers_.next());
        node.line_ = numbers_.line();
        return addValue(std::move(node));
    }

    bool addValue(SourceJson node) {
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

std::optional<SourceJson> SourceJson::parse(std::string_view text, std::string* error) {
    Builder builder(text);
    bool ok = false;
    try {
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
    return std::move(builder.root());
}

const SourceJson* SourceJson::find(std::string_view key) const {
    if (kind_ != Kind::Object) {
        return nullptr;
    }
    if (!index_.empty()) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &members_[found->second].second;
    }
    for (const Member& member : members_) {
        if (member.first == key) {
            return &member.second;
        }
    }
    return nullptr;
}

std::size_t SourceJson::size() const {
    if (kind_ == Kind::Array) {
        return items_.size();
    }
    if (kind_ == Kind::Object) {
        return members_.size();
    }
    return 0;
}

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
            object[member.first] = member.second.toJson();
        }
        return object;
    }
    }
    return nullptr;
}

} // namespace engine
