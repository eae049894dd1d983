#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// A read-only JSON tree that keeps every number's source text ("5.0" stays "5.0", "1e12"
/// stays "1e12", "-0" stays "-0") and object members in document order. Parsing rejects a
/// key repeated within one object and nesting deeper than MaxDepth.
class SourceJson {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, SourceJson>;

    /// Deepest nesting of arrays and objects that parse accepts.
    static constexpr std::size_t MaxDepth = 512;

    /// The tree of `text`, or nothing when it is empty, malformed, followed by anything but
    /// white space, repeats a key within an object or nests too deep; `error` (when given) then
    /// receives a readable reason. Never throws.
    static std::optional<SourceJson> parse(std::string_view text, std::string* error = nullptr);
    /// The same as parse() through the general-purpose JSON reader alone, which parse() leaves to
    /// texts it does not accept at once (to word the reason); slower. For checks.
    static std::optional<SourceJson> parseThroughLibrary(std::string_view text, std::string* error = nullptr);

    /// A null value.
    SourceJson() = default;

    Kind kind() const { return kind_; }
    /// The 1-based line of the text the value starts on (an object or array: its opening bracket).
    int line() const { return line_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    /// The value of a Bool; false for any other kind.
    bool asBool() const { return kind_ == Kind::Bool && boolValue_; }
    /// A Number's source text or a String's value (UTF-8); empty for any other kind.
    const std::string& text() const { return text_; }
    /// An Array's elements in order; empty for any other kind.
    const std::vector<SourceJson>& items() const { return items_; }
    /// An Object's members in document order; empty for any other kind.
    const std::vector<Member>& members() const { return members_; }
    /// The member named `key` of an Object, or null when absent or not an Object.
    const SourceJson* find(std::string_view key) const;
    /// Element count of an Array, member count of an Object, 0 otherwise.
    std::size_t size() const;

    /// The same tree as nlohmann JSON; numbers are converted from their text (integers that fit
    /// 64 bits stay integers, the rest become doubles).
    nlohmann::ordered_json toJson() const;

private:
    class Builder;
    class DirectReader;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    /// Notes a new member's key in an Object being built (its index); false when the key is repeated.
    bool noteKey(const std::string& key);

    // Objects above this many members get a key index so that find stays cheap.
    static constexpr std::size_t IndexThreshold = 8;

    Kind kind_ = Kind::Null;
    int line_ = 0;
    bool boolValue_ = false;
    std::string text_;
    std::vector<SourceJson> items_;
    std::vector<Member> members_;
    using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;
    // Shared by copies: it holds positions, which a copy keeps, and changes only while the tree is built.
    std::shared_ptr<Index> index_;
};

} // namespace engine
