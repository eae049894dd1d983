#pragma once
// Inline colour markup of label text: "[rrggbb]" starts a colour, "[-]" returns to the one before.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

/// A piece of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    /// True when the colour came from markup rather than the label's own colour.
    bool marked = false;
};

/// Colour markup parsing.
class Markup {
public:
    /// Splits text into coloured runs. With `encoding` off the whole text is one run, brackets and all.
    /// Colours from markup keep `base`'s alpha; a "[-]" with no colour open is dropped.
    static std::vector<TextRun> Parse(std::string_view text, Color base, bool encoding);
    /// The text without its colour markup.
    static std::string Strip(std::string_view text);
    /// Reads "rrggbb" (six hex digits, either case) at `pos`; false when the text is not one.
    static bool ParseHexColor(std::string_view text, std::size_t pos, Color& out);
};

}  // namespace engine::ui
