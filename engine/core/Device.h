#pragma once
// Facts about the device the game runs on.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The language of the system, from the locale unless injected.
enum class SystemLanguage { Unknown, English, Korean, Japanese, ChineseSimplified, ChineseTraditional, Other };

/// A resolution change asked for by the game.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
};

/// Screen, language, identity and build facts of one device.
class Device {
public:
    Device();

    /// Screen size in pixels (a portrait phone, 1080 x 2340, unless set).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    /// The safe area in pixels (the whole screen unless set); y grows upward from the bottom edge.
    Rect safeArea() const { return safeArea_; }
    void setSafeArea(Rect area) { safeArea_ = area; }
    /// Changes the rendering resolution; the screen size reads the new values. Every request is recorded.
    void setResolution(int width, int height, bool fullScreen);
    const std::vector<ResolutionRequest>& resolutionRequests() const { return resolutionRequests_; }

    /// Keep the screen awake (no sleep timeout).
    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool on) { keepAwake_ = on; }
    /// Frames per second the game asks for; -1 means the platform default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    SystemLanguage systemLanguage() const { return language_; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }
    /// The language named by a locale text such as "ko_KR.UTF-8".
    static SystemLanguage languageFromLocale(const std::string& locale);

    /// Version text of the application (a build setting).
    const std::string& appVersion() const { return appVersion_; }
    void setAppVersion(std::string v) { appVersion_ = std::move(v); }
    /// Application identifier (a build setting).
    const std::string& identifier() const { return identifier_; }
    /// Product name (a build setting).
    const std::string& productName() const { return productName_; }
    /// Sets the build facts (done by the world from the build settings).
    void setBuildFacts(std::string productName, std::string identifier, std::string version)
    {
        productName_ = std::move(productName);
        identifier_ = std::move(identifier);
        appVersion_ = std::move(version);
    }

    /// A random identifier of this install, kept in the data folder.
    const std::string& deviceId() const { return deviceId_; }
    void setDeviceId(std::string id) { deviceId_ = std::move(id); }

private:
    int screenWidth_ = 1080;
    int screenHeight_ = 2340;
    Rect safeArea_{0, 0, 1080, 2340};
    bool keepAwake_ = false;
    int targetFrameRate_ = -1;
    SystemLanguage language_ = SystemLanguage::Unknown;
    std::string appVersion_;
    std::string identifier_;
    std::string productName_;
    std::string deviceId_;
    std::vector<ResolutionRequest> resolutionRequests_;
};

}  // namespace engine
