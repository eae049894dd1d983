#pragma once
// Label text with SDL2_ttf: finding the Korean font, measuring glyphs for the widget layout, and
// drawing coloured runs as cached textures.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/ui/FontMetric.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Settings;
}

namespace engine::render {

/// The setting that names a font file to use in place of the one found on the machine.
inline constexpr const char* FontSetting = "UiFontFile";

/// The font file labels draw with: the setting "UiFontFile" when set, else the Nanum Gothic font of the
/// set-up script in the usual font folders (any Nanum font as a fallback). Empty when none exists.
std::filesystem::path findKoreanFont(const Settings& settings);

/// Glyph advances and line heights of one font file, scaled from a reference size (UI units are
/// proportional to pixels, so one measurement serves every size). It keeps its own open font, so the UI
/// system may hold it longer than the window lives.
class TtfFontMetric : public ui::FontMetric {
public:
    /// Opens the file; ok() tells whether that worked (else the headless advances are used).
    explicit TtfFontMetric(const std::filesystem::path& fontFile);
    ~TtfFontMetric() override;
    TtfFontMetric(const TtfFontMetric&) = delete;
    TtfFontMetric& operator=(const TtfFontMetric&) = delete;

    bool ok() const { return font_ != nullptr; }
    float advance(char32_t codePoint, int fontSize) const override;
    float lineHeight(int fontSize) const override;

private:
    TTF_Font* font_ = nullptr;
    float referenceSize_;
    float lineSkip_;
    mutable std::unordered_map<char32_t, float> advances_;  // at the reference size
};

/// Draws text runs through one renderer. Fonts are opened per pixel size; rendered runs are cached as
/// white textures and tinted when drawn.
class TextPainter {
public:
    /// Opens the font file at a reference size; ok() tells whether it could be read.
    TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ok() const { return metric_->ok(); }
    /// The layout metric of this font (shares the painter's font). [Limit: ok()]
    std::shared_ptr<const ui::FontMetric> metric() const { return metric_; }

    /// A texture of UTF-8 text at a pixel size with its size in pixels, or null (empty text, bad size).
    /// Valid until endFrame() drops it.
    SDL_Texture* run(const std::string& text, int pixelSize, int& width, int& height);
    /// Drops the textures not used since the last call once the cache grows large.
    void endFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };

    TTF_Font* font(int pixelSize);

    SDL_Renderer* renderer_;
    std::filesystem::path file_;
    std::shared_ptr<TtfFontMetric> metric_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, std::string>, Entry> runs_;
};

}  // namespace engine::render
