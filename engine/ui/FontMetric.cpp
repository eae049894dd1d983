#include "engine/ui/FontMetric.h"

namespace engine::ui {

bool FontMetric::IsWide(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x11FF)      // Hangul jamo
           || (cp >= 0x2E80 && cp <= 0x9FFF)   // CJK radicals, kana, ideographs
           || (cp >= 0xA960 && cp <= 0xA97F)   // Hangul jamo extended
           || (cp >= 0xAC00 && cp <= 0xD7FF)   // Hangul syllables
           || (cp >= 0xF900 && cp <= 0xFAFF)   // CJK compatibility ideographs
           || (cp >= 0xFF00 && cp <= 0xFF60)   // full-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);
}

float FontMetric::advance(char32_t codePoint, int fontSize) const
{
    const float size = static_cast<float>(fontSize);
    return IsWide(codePoint) ? size : size * 0.5f;
}

float FontMetric::lineHeight(int fontSize) const
{
    return static_cast<float>(fontSize);
}

}  // namespace engine::ui
