#pragma once
// A text widget: UTF-8 text with inline colour markup, laid out with the UI system's font metric.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// What a label does with text that does not fit its rectangle.
enum class Overflow {
    ShrinkContent,  ///< wraps, and lowers the font size until the text fits
    ClampContent,   ///< wraps, and drops the lines below the rectangle
    ResizeFreely,   ///< no wrapping: the rectangle takes the text's natural size
    ResizeHeight,   ///< wraps at the width: the height takes the text's
};

/// Horizontal placement of the lines inside the rectangle.
enum class TextAlignment { Automatic, Left, Center, Right, Justified };

/// One laid-out line.
struct TextLine {
    std::vector<TextRun> runs;
    /// Width in UI units.
    float width = 0.0f;
};

/// A text label. The text keeps its markup; runs(), lines() and processedText() show what is drawn.
class Label : public Widget {
public:
    Label() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Label>(*this); }

    /// The text as set (UTF-8, markup included).
    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Font size in UI units. [Limit: >= 1]
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    /// Size actually drawn at (below fontSize() when ShrinkContent had to shrink).
    int finalFontSize() const;
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow overflow);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment)
    {
        alignment_ = alignment;
        markChanged();
    }
    /// Colour markup is parsed (true, the default) or shown literally (text from other players).
    bool supportEncoding() const { return supportEncoding_; }
    void setSupportEncoding(bool on);
    /// Extra space between characters and between lines, UI units.
    float spacingX() const { return spacingX_; }
    float spacingY() const { return spacingY_; }
    void setSpacing(float x, float y);
    /// Most lines shown (0: no limit).
    int maxLineCount() const { return maxLineCount_; }
    void setMaxLineCount(int count);

    /// The colour runs of the whole text (unwrapped); unmarked runs carry the label's colour.
    const std::vector<TextRun>& runs() const;
    /// The lines as drawn (wrapped and clamped).
    const std::vector<TextLine>& lines() const;
    /// The drawn text without markup, lines joined by "\n".
    std::string processedText() const;
    /// Size of the drawn text in UI units.
    Vector2 printedSize() const;

    /// Resize freely: takes the natural size; otherwise grows to at least the natural size.
    void MakePixelPerfect() override;

protected:
    void prepare() const override;
    void onResize() override { dirty_ = true; }

private:
    void process() const;
    void recolor() const;
    void textChanged();

    std::string text_;
    int fontSize_ = 20;
    Overflow overflow_ = Overflow::ShrinkContent;
    TextAlignment alignment_ = TextAlignment::Automatic;
    bool supportEncoding_ = true;
    float spacingX_ = 0.0f;
    float spacingY_ = 0.0f;
    int maxLineCount_ = 0;

    mutable bool dirty_ = true;
    mutable Color processedColor_;
    mutable std::uint64_t processedFont_ = 0;
    mutable std::vector<TextRun> runs_;
    mutable std::vector<TextLine> lines_;
    mutable Vector2 printed_;
    mutable int finalFontSize_ = 20;
};

}  // namespace engine::ui
