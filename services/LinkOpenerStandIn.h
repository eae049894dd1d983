#pragma once
// The local stand-in of the link opener.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/LinkOpener.h"
#include "services/ProcessLauncher.h"

namespace engine {
class World;
}

namespace services {

/// One link the game asked to open.
struct OpenedLink {
    std::string url;
    /// True when it was handed to the desktop's opener; false when only recorded (headless).
    bool handedToDesktop = false;
};

/// Opens http, https and mailto links. With a desktop (a display in the environment and the world
/// running on the real-time clock, as a windowed game does) the link goes to the desktop's opener
/// program ("xdg-open"), started with the link as its one argument and no shell; headless (tests and
/// the hand-driven runner included), it is only recorded. Links of other schemes or with control
/// characters are refused.
class LinkOpenerStandIn final : public LinkOpener {
public:
    /// Starts a program from an argument vector; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit LinkOpenerStandIn(engine::World& world);

    bool openUrl(const std::string& url) override;

    /// Whether a link is one this opener hands over (scheme http, https or mailto; no control
    /// characters or spaces).
    static bool acceptable(const std::string& url);

    /// Switch: desktop or headless; nothing: decided by the clock mode and DISPLAY / WAYLAND_DISPLAY.
    void setDesktop(std::optional<bool> desktop) { desktop_ = desktop; }
    /// True when links go to the desktop's opener.
    bool desktop() const;
    /// The opener program ("xdg-open" unless set; looked up on PATH).
    void setOpenerProgram(std::string program) { program_ = std::move(program); }
    /// Replaces how the opener is started (tests); empty: the process launcher.
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    /// Every link accepted, oldest first.
    const std::vector<OpenedLink>& opened() const { return opened_; }
    /// The launcher of the opener processes.
    ProcessLauncher& processes() { return processes_; }

    /// Collects ended opener processes. Called by Services each frame.
    void pump() { processes_.reap(); }

private:
    engine::World& world_;
    std::optional<bool> desktop_;
    std::string program_ = "xdg-open";
    Launcher launcher_;
    ProcessLauncher processes_;
    std::vector<OpenedLink> opened_;
};

}  // namespace services
