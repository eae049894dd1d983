/*
 * Turns text into coloured runs and laid-out lines, and computes the size they take. Setters only
 * mark the label dirty; the getters call prepare(), which redoes the layout in process(), or just
 * the colours in recolor(), when the cached result is out of date. process() parses runs, flattens
 * them to glyphs, wraps and fits those, then regroups each line into runs. Depending on the
 * overflow mode it also writes the label's own width and height.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/FontMetric.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Utf8.h"

namespace engine::ui {

namespace {

// Slack for rounding in summed advances, so that text exactly as wide or high as its box still
// fits.
constexpr float Tolerance = 1e-3f;

// Keeps the index of its run in runs_, so colours can be restored after wrapping has cut across
// runs.
struct Glyph {
    char32_t cp = 0;
    int run = 0;
};
using GlyphLine = std::vector<Glyph>;

// Spacing counts between glyphs only: three glyphs of advance 10 with spacing 2 measure 34.
float measure(const GlyphLine& line, const FontMetric& metric, int size, float spacingX)
{
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += metric.advance(line[i].cp, size) + (i > 0 ? spacingX : 0.0f);
    }
    return w;
}

// The last place a line may break before `next` is added: a count of glyphs to keep, or 0 for none.
std::size_t lastBreak(const GlyphLine& line, const Glyph& next)
{
    // Searches from the end, so the line keeps as much as possible. For "ab cd" followed by "e" it
    // returns 3, keeping "ab " and moving "cd" down.
    for (std::size_t i = line.size(); i > 0; --i) {
        const char32_t after = i < line.size() ? line[i].cp : next.cp;
        const char32_t before = line[i - 1].cp;
        if (before == U' ' || FontMetric::IsWide(after) || FontMetric::IsWide(before)) {
            return i;
        }
    }
    return 0;
}

void trimSpaces(GlyphLine& line, bool front)
{
    if (front) {
        const auto first = std::find_if(line.begin(), line.end(), [](const Glyph& g) { return g.cp != U' '; });
        line.erase(line.begin(), first);
        return;
    }
    while (!line.empty() && line.back().cp == U' ') {
        line.pop_back();
    }
}

// Breaks glyphs into lines at "\n" and, with maxWidth > 0, at spaces and wide characters. The current
// line's width is kept as glyphs join it, summed as measure() sums it, so a long text is not measured
// again for every glyph.
std::vector<GlyphLine> wrap(const std::vector<Glyph>& glyphs, const FontMetric& metric, int size, float spacingX,
                            float maxWidth)
{
    std::vector<GlyphLine> lines;
    GlyphLine current;
    float width = 0.0f;  // measure(current, ...)
    // Sets the line and its width together; it also gives `current` a known content after it was
    // moved from.
    const auto startLine = [&](GlyphLine line) {
        current = std::move(line);
        width = measure(current, metric, size, spacingX);
    };
    for (const Glyph& g : glyphs) {
        if (g.cp == U'\n') {
            lines.push_back(std::move(current));
            startLine({});
            continue;
        }
        const float advance = metric.advance(g.cp, size);
        // Repeats because the rest carried over may still be too wide with this glyph. Each pass
        // takes at least one glyph off, so it ends. An empty line accepts any glyph, even one
        // wider than maxWidth.
        while (maxWidth > 0.0f && !current.empty() && width + spacingX + advance > maxWidth + Tolerance) {
            // A space never pushes the word before it to the next line; the test after the loop
            // handles it.
            if (g.cp == U' ') {
                break;
            }
            const std::size_t at = lastBreak(current, g);
            // A word with no break in it is cut right before this glyph.
            if (at == 0) {
                lines.push_back(std::move(current));
                startLine({});
                break;
            }
            GlyphLine head(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(at));
            GlyphLine rest(current.begin() + static_cast<std::ptrdiff_t>(at), current.end());
            trimSpaces(head, false);
            trimSpaces(rest, true);
            lines.push_back(std::move(head));
            startLine(std::move(rest));
        }
        if (g.cp == U' ' && maxWidth > 0.0f && !current.empty() && width + spacingX + advance > maxWidth + Tolerance) {
            // The space that ends a full line is dropped.
            lines.push_back(std::move(current));
            startLine({});
            continue;
        }
        // Must come before the push: the first glyph of a line adds no spacing.
        width += advance + (current.empty() ? 0.0f : spacingX);
        current.push_back(g);
    }
    // Pushed even when empty, so a final "\n" gives an empty last line and empty input gives one
    // line.
    lines.push_back(std::move(current));
    return lines;
}

float linesHeight(std::size_t count, const FontMetric& metric, int size, float spacingY)
{
    // Without this, count - 1 would wrap around to a huge unsigned number.
    if (count == 0) {
        return 0.0f;
    }
    return static_cast<float>(count) * metric.lineHeight(size) + static_cast<float>(count - 1) * spacingY;
}

}  // namespace

void Label::setText(std::string text)
{
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    textChanged();
}

void Label::setFontSize(int size)
{
    // At least 1, the lower limit the font metric asks for.
    fontSize_ = std::max(1, size);
    textChanged();
}

void Label::setOverflow(Overflow overflow)
{
    overflow_ = overflow;
    textChanged();
}

void Label::setSupportEncoding(bool on)
{
    supportEncoding_ = on;
    textChanged();
}

void Label::setSpacing(float x, float y)
{
    spacingX_ = x;
    spacingY_ = y;
    textChanged();
}

void Label::setMaxLineCount(int count)
{
    maxLineCount_ = std::max(0, count);
    textChanged();
}

int Label::finalFontSize() const
{
    prepare();
    return finalFontSize_;
}

const std::vector<TextRun>& Label::runs() const
{
    // The reference is to the cache, which a later layout refills.
    prepare();
    return runs_;
}

const std::vector<TextLine>& Label::lines() const
{
    prepare();
    return lines_;
}

std::string Label::processedText() const
{
    prepare();
    std::string out;
    // Joins the lines as laid out, so wrapping shows up as "\n" and lines cut by a limit are
    // absent.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        for (const TextRun& run : lines_[i].runs) {
            out += run.text;
        }
    }
    return out;
}

Vector2 Label::printedSize() const
{
    prepare();
    return printed_;
}

void Label::MakePixelPerfect()
{
    // Brings width_ and height_ up to date before they are read below.
    prepare();
    Vector3 p = transform().localPosition();
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    transform().setLocalPosition(p);
    if (overflow_ == Overflow::ResizeFreely) {
        return;
    }
    // Measure the text unwrapped at full size and grow to it.
    const Overflow kept = overflow_;
    // process() in this mode overwrites width_ and height_, so both are saved first and the mode
    // is put back after measuring.
    overflow_ = Overflow::ResizeFreely;
    const float w = width_;
    const float h = height_;
    process();
    const Vector2 natural = printed_;
    overflow_ = kept;
    // Only grows, and rounds up so the text does not wrap for a fraction of a unit: a width of 100
    // with natural text of 130.4 becomes 131.
    width_ = std::max(w, std::ceil(natural.x));
    height_ = std::max(h, std::ceil(natural.y));
    process();
    markChanged();
}

void Label::textChanged()
{
    dirty_ = true;
    markChanged();
}

void Label::prepare() const
{
    // A changed font serial means other advances, so the lines must be broken again; a colour
    // leaves them as they are.
    if (dirty_ || processedFont_ != UiSystem::fontSerial()) {
        process();
    } else if (processedColor_ != color()) {
        recolor();
    }
}

void Label::recolor() const
{
    // Runs keep their split when only the colour changes: unmarked ones take the colour, marked ones its alpha.
    processedColor_ = color();
    const auto paint = [this](TextRun& run) {
        if (run.marked) {
            run.color.a = processedColor_.a;
        } else {
            run.color = processedColor_;
        }
    };
    for (TextRun& run : runs_) {
        paint(run);
    }
    // Lines hold their own copies of the runs, so painting runs_ alone would leave them in the old
    // colour.
    for (TextLine& line : lines_) {
        for (TextRun& run : line.runs) {
            paint(run);
        }
    }
}

void Label::process() const
{
    dirty_ = false;
    processedColor_ = color();
    const UiSystem& ui = gameObject().world().system<UiSystem>();
    processedFont_ = UiSystem::fontSerial();
    const FontMetric& metric = ui.fontMetric();
    runs_ = Markup::Parse(text_, processedColor_, supportEncoding_);

    std::vector<Glyph> glyphs;
    // One flat list, so that a word spanning two runs wraps as one word.
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        for (const char32_t cp : Utf8Decode(runs_[r].text)) {
            glyphs.push_back({cp, static_cast<int>(r)});
        }
    }

    const bool wraps = overflow_ != Overflow::ResizeFreely;
    // Zero tells wrap() not to wrap, so a box of no width gets a tiny positive limit instead.
    const float maxWidth = wraps ? std::max(width_, Tolerance) : 0.0f;
    const std::size_t maxLines = maxLineCount_ > 0 ? static_cast<std::size_t>(maxLineCount_) : 0;
    int size = fontSize_;
    std::vector<GlyphLine> laid = wrap(glyphs, metric, size, spacingX_, maxWidth);
    if (overflow_ == Overflow::ShrinkContent) {
        while (size > 1) {
            bool fits = (maxLines == 0 || laid.size() <= maxLines) &&
                        linesHeight(laid.size(), metric, size, spacingY_) <= height_ + Tolerance;
            for (const GlyphLine& l : laid) {
                // Needed besides the height, because wrap() lets a single glyph exceed the width.
                fits = fits && measure(l, metric, size, spacingX_) <= width_ + Tolerance;
            }
            if (fits) {
                break;
            }
            --size;
            laid = wrap(glyphs, metric, size, spacingX_, maxWidth);
        }
    }
    if (maxLines > 0 && laid.size() > maxLines) {
        laid.resize(maxLines);
    }
    if (overflow_ == Overflow::ClampContent || overflow_ == Overflow::ShrinkContent) {
        // Drops lines from the bottom; a box lower than one line ends up with none.
        while (!laid.empty() && linesHeight(laid.size(), metric, size, spacingY_) > height_ + Tolerance) {
            laid.pop_back();
        }
    }
    // Removes the single empty line wrap() returns for empty text, so the printed height is 0.
    if (glyphs.empty()) {
        laid.clear();
    }
    finalFontSize_ = size;

    lines_.clear();
    float widest = 0.0f;
    for (const GlyphLine& l : laid) {
        TextLine line;
        line.width = measure(l, metric, size, spacingX_);
        widest = std::max(widest, line.width);
        // Matches no run, so the first glyph of a line always opens one and back() below is valid.
        // A run that wraps appears on each of its lines.
        int run = -1;
        for (const Glyph& g : l) {
            if (g.run != run) {
                const TextRun& source = runs_[static_cast<std::size_t>(g.run)];
                line.runs.push_back({std::string(), source.color, source.marked});
                run = g.run;
            }
            Utf8Append(line.runs.back().text, g.cp);
        }
        lines_.push_back(std::move(line));
    }
    printed_ = {widest, linesHeight(lines_.size(), metric, size, spacingY_)};
    if (overflow_ == Overflow::ResizeFreely) {
        width_ = printed_.x;
        height_ = printed_.y;
    } else if (overflow_ == Overflow::ResizeHeight) {
        height_ = printed_.y;
    }
}

}  // namespace engine::ui
