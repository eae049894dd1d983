#pragma once
// Glyph sizes of label text. The headless metric is deterministic; a window may install a real font's.

namespace engine::ui {

/// Advances and line heights of text, in UI units.
class FontMetric {
public:
    virtual ~FontMetric() = default;

    /// Advance of one code point at a font size in UI units: headless, half the size for narrow
    /// characters and the full size for wide ones (Hangul, CJK, full-width forms). [Limit: fontSize > 0]
    virtual float advance(char32_t codePoint, int fontSize) const;
    /// Height of one line at a font size in UI units: headless, the size itself. [Limit: fontSize > 0]
    virtual float lineHeight(int fontSize) const;

    /// True for a wide character: a line may break before it without a space.
    static bool IsWide(char32_t codePoint);
};

}  // namespace engine::ui
