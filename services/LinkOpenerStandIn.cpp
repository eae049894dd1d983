/*
 * Checks a link, chooses between desktop and headless, then launches or records it. openUrl() asks
 * acceptable() first, so a refused link never reaches opened_, while an accepted one is listed
 * with whether its opener started. desktop() is asked again for each accepted link, so a changed
 * switch applies from the next one.
 */
#include "services/LinkOpenerStandIn.h"

#include <cstdlib>

#include "engine/core/World.h"

namespace services {

namespace {

// A variable set to an empty text counts as missing.
bool hasEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool startsWithLower(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

LinkOpenerStandIn::LinkOpenerStandIn(engine::World& world) : world_(world)
{
}

bool LinkOpenerStandIn::acceptable(const std::string& url)
{
    const bool web = startsWithLower(url, "https://") || startsWithLower(url, "http://");
    const bool mail = startsWithLower(url, "mailto:");
    if (!web && !mail) {
        return false;
    }
    for (const char c : url) {
        // Where plain char is signed, UTF-8 bytes from 0x80 up are negative and would fall under
        // the 0x20 limit; as unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool LinkOpenerStandIn::desktop() const
{
    if (desktop_) {
        return *desktop_;
    }
    if (world_.clock().mode() != engine::ClockMode::RealTime) {
        return false;
    }
    return hasEnvironment("DISPLAY") || hasEnvironment("WAYLAND_DISPLAY");
}

bool LinkOpenerStandIn::openUrl(const std::string& url)
{
    if (!acceptable(url)) {
        world_.log().error("LinkOpener: refused a link that is not an http, https or mailto address");
        return false;
    }
    if (!desktop()) {
        // Headless, the caller is told true although nothing was opened; only the record shows the
        // difference.
        opened_.push_back({url, false});
        return true;
    }
    // The link is one argument of its own: no shell ever sees it.
    const std::vector<std::string> argv{program_, url};
    const bool started = launcher_ ? launcher_(argv) : processes_.start(argv);
    // A failed start is recorded too, with the same false mark as a headless link; the return
    // value and the log tell them apart.
    opened_.push_back({url, started});
    if (!started) {
        world_.log().error("LinkOpener: could not start the desktop's opener " + program_);
    }
    return started;
}

}  // namespace services
