#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// A strict one-pass reader of JSON texts that writes them back compact, exactly as the JSON library
/// writes a parsed document, without building one. A large save section is checked and put in its
/// stored form this way in a fraction of a full parse and write.
///
/// It takes only what the library takes; it declines (none) anything it is unsure of: malformed text,
/// nesting beyond the limit, a key twice in one object (the library keeps one of them), a byte-order
/// mark. The caller then reads the text the ordinary way, which gives the same result or its error.
class JsonText {
public:
    struct Detached {
        /// The whole text, compact, with the detached value replaced by null.
        std::string rest;
        /// The compact text of the value at the path, when the text has one.
        std::optional<std::string> value;
        /// Whether an integer of the text does not fit 64 bits (the library reads it as floating point).
        bool wideInteger = false;
    };

    /// Reads `text` (nesting at most `maxDepth`) and takes out the value of member `inner` of the
    /// object in member `outer` of the top object.
    static std::optional<Detached> detach(std::string_view text, int maxDepth, std::string_view outer,
                                          std::string_view inner);
    /// The compact form of `text`, or none when declined.
    static std::optional<std::string> compact(std::string_view text, int maxDepth);
};

}  // namespace server
