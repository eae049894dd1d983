#pragma once
// Opens outside links: web pages and the mail composer ("mailto:").

#include <string>

namespace services {

/// The link opener as the game uses it. Main thread.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    /// Opens `url` with the device's handler for its scheme (a browser, the mail composer).
    /// False when the link was refused or could not be handed over.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace services
