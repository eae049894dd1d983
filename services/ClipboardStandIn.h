#pragma once
// The local stand-in of the clipboard.

#include <functional>
#include <string>
#include <vector>

#include "services/Clipboard.h"

namespace services {

/// Records every text put on the clipboard. With a desktop clipboard wired (the window's, set by the
/// program that opens one), the text is handed to it as well.
class ClipboardStandIn final : public Clipboard {
public:
    using DesktopClipboard = std::function<void(const std::string& text)>;

    void setText(const std::string& text) override;
    std::string text() const override { return history_.empty() ? std::string() : history_.back(); }

    /// Wires the desktop's clipboard; empty: headless (recorded only).
    void setDesktopClipboard(DesktopClipboard sink) { desktop_ = std::move(sink); }
    /// Every text put on the clipboard, oldest first.
    const std::vector<std::string>& history() const { return history_; }

private:
    DesktopClipboard desktop_;
    std::vector<std::string> history_;
};

}  // namespace services
