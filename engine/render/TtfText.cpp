/*
 * Finds a font file, measures its glyphs and turns strings into cached textures. Measuring happens
 * once per code point at a fixed reference size and is scaled for each request, while drawing
 * opens the font at the exact pixel size asked for. TextPainter creates the metric but shares no
 * font handle with it, so the metric can outlive the painter. run() marks the entries it returns
 * and endFrame() relies on those marks, so endFrame() belongs after the frame's text has been
 * drawn.
 */
#include "engine/render/TtfText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Settings.h"

namespace engine::render {

namespace {

constexpr int ReferenceSize = 64;
constexpr int LargestSize = 512;
constexpr std::size_t CacheLimit = 768;

bool isFontFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

/// The first file below `folder` whose name passes `wanted`, or empty.
template <class Pred>
std::filesystem::path searchFolder(const std::filesystem::path& folder, Pred wanted)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return {};
    }
    // Directory order is unspecified, so the smallest matching path is kept and the choice stays
    // the same from run to run.
    std::filesystem::path best;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // The cheap name test comes first, so the file system is asked only about files that could
        // match.
        if (wanted(p.filename().string()) && isFontFile(p) && (best.empty() || p < best)) {
            best = p;
        }
    }
    return best;
}

}  // namespace

std::filesystem::path findKoreanFont(const Settings& settings)
{
    const std::string chosen = settings.getString(FontSetting);
    if (!chosen.empty()) {
        // A named file that is missing counts as no font: the player asked for that one.
        return isFontFile(chosen) ? std::filesystem::path(chosen) : std::filesystem::path();
    }
    // Order matters, as the first folder with a match wins.
    std::vector<std::filesystem::path> folders = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts",
                                                  "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    // The exact name is sought in all folders before the fallback begins, so NanumGothic.ttf in
    // the last folder beats another Nanum font in the first.
    for (const auto& folder : folders) {
        if (auto p = searchFolder(folder, [](const std::string& n) { return n == "NanumGothic.ttf"; }); !p.empty()) {
            return p;
        }
    }
    for (const auto& folder : folders) {
        auto p = searchFolder(folder, [](const std::string& n) {
            // A prefix and suffix test: "NanumPen.ttf" passes, "NanumPen.otf" does not. The length
            // check keeps the substr() position from wrapping around.
            return n.rfind("Nanum", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".ttf";
        });
        if (!p.empty()) {
            return p;
        }
    }
    return {};
}

// With these starting values lineHeight() returns the font size itself when no font could be
// opened.
TtfFontMetric::TtfFontMetric(const std::filesystem::path& fontFile)
    : referenceSize_(static_cast<float>(ReferenceSize)), lineSkip_(static_cast<float>(ReferenceSize))
{
    if (TTF_Init() != 0) {
        return;
    }
    font_ = TTF_OpenFont(fontFile.string().c_str(), ReferenceSize);
    if (font_ != nullptr) {
        lineSkip_ = static_cast<float>(TTF_FontLineSkip(font_));
    }
}

TtfFontMetric::~TtfFontMetric()
{
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
    // SDL_ttf counts its initialisations, so this leaves the library running for a painter that
    // still uses it.
    TTF_Quit();
}

float TtfFontMetric::advance(char32_t codePoint, int fontSize) const
{
    auto it = advances_.find(codePoint);
    if (it == advances_.end()) {
        int minx = 0;
        int maxx = 0;
        int miny = 0;
        int maxy = 0;
        int adv = 0;
        // Fallback for a missing font or glyph: a wide character takes the full font size, others
        // half of it.
        float value = referenceSize_ * (ui::FontMetric::IsWide(codePoint) ? 1.0f : 0.5f);
        if (font_ != nullptr && TTF_GlyphMetrics32(font_, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &adv) == 0) {
            value = static_cast<float>(adv);
        }
        it = advances_.emplace(codePoint, value).first;
    }
    // An advance of 32 at the reference size of 64 becomes 10 at font size 20.
    return it->second * static_cast<float>(fontSize) / referenceSize_;
}

float TtfFontMetric::lineHeight(int fontSize) const
{
    return lineSkip_ * static_cast<float>(fontSize) / referenceSize_;
}

TextPainter::TextPainter(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : renderer_(renderer), file_(fontFile)
{
    metric_ = std::make_shared<TtfFontMetric>(fontFile);
    // The painter takes its own count on the library, paired with the TTF_Quit() in its
    // destructor, because the metric may be released earlier or later.
    TTF_Init();
}

TextPainter::~TextPainter()
{
    // The textures belong to the renderer, so the painter has to be destroyed before it. Fonts
    // must likewise be closed before the library quits.
    for (auto& [key, e] : runs_) {
        SDL_DestroyTexture(e.texture);
    }
    for (auto& [size, f] : fonts_) {
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

TTF_Font* TextPainter::font(int pixelSize)
{
    if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(file_.string().c_str(), pixelSize);
    // A failed open is stored as null, so that size is not tried again.
    fonts_[pixelSize] = f;
    return f;
}

SDL_Texture* TextPainter::run(const std::string& text, int pixelSize, int& width, int& height)
{
    width = 0;
    height = 0;
    // The sizes were zeroed first, so a refused request reports 0 by 0 along with null.
    if (!ok() || text.empty() || pixelSize < 1 || pixelSize > LargestSize) {
        return nullptr;
    }
    auto key = std::make_pair(pixelSize, text);
    auto it = runs_.find(key);
    if (it == runs_.end()) {
        Entry e;
        if (TTF_Font* f = font(pixelSize)) {
            // Rendered in white so that tinting can give any colour, which lets one texture serve
            // a text in all its colours and keeps colour out of the key.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
                e.texture = SDL_CreateTextureFromSurface(renderer_, s);
                e.width = s->w;
                e.height = s->h;
                SDL_FreeSurface(s);
                if (e.texture != nullptr) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
        // A failed rendering is cached as well and returns null until it is evicted.
        it = runs_.emplace(std::move(key), e).first;
    }
    it->second.used = true;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

void TextPainter::endFrame()
{
    // Up to 768 runs nothing is dropped and only the marks are reset, so the next call sees just
    // the runs used in between.
    if (runs_.size() <= CacheLimit) {
        for (auto& [key, e] : runs_) {
            e.used = false;
        }
        return;
    }
    for (auto it = runs_.begin(); it != runs_.end();) {
        // Runs used since the last call survive even if the cache then stays above the limit.
        // Textures dropped here must no longer be held by callers.
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = runs_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::render
