#pragma once
// The system clipboard.

#include <string>

namespace services {

/// The clipboard as the game uses it. Main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Puts `text` (UTF-8) on the clipboard.
    virtual void setText(const std::string& text) = 0;
    /// The text last put there by the game.
    virtual std::string text() const = 0;
};

}  // namespace services
