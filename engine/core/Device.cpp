/*
 * Holds the setters for screen size and resolution and turns a locale text into a system language.
 */
#include "engine/core/Device.h"

#include <cctype>

namespace engine {

Device::Device() = default;

void Device::setScreenSize(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    // Replaces a safe area set before, so a custom one has to be set after the size.
    safeArea_ = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Device::setResolution(int width, int height, bool fullScreen)
{
    resolutionRequests_.push_back({width, height, fullScreen});
    screenWidth_ = width;
    screenHeight_ = height;
}

SystemLanguage Device::languageFromLocale(const std::string& locale)
{
    std::string code;
    for (char ch : locale) {
        if (ch == '_' || ch == '.' || ch == '-' || ch == '@') {
            break;
        }
        // The cast to unsigned char matters because tolower is undefined for negative char values.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code.empty() || code == "c" || code == "posix") {
        return SystemLanguage::English;
    }
    if (code == "ko") {
        return SystemLanguage::Korean;
    }
    if (code == "en") {
        return SystemLanguage::English;
    }
    if (code == "ja") {
        return SystemLanguage::Japanese;
    }
    if (code == "zh") {
        // The region picks the script: "zh_TW.UTF-8" gives code "zh" and traditional, "zh_CN"
        // gives simplified.
        const bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Other;
}

}  // namespace engine
