// Labels: colour markup, the headless font metric, overflow modes and the localization binding.

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Markup.h"

namespace engine::ui::testing {
namespace {

std::string hex(Color c)
{
    // Adding 0.5 rounds to the nearest value: 0.5 * 255 = 127.5 becomes 128, shown as 80. Channels
    // must lie between 0 and 1, or more than two digits could come out and be cut off by the
    // buffer.
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// Runs as "text:rrggbb" pieces.
std::vector<std::string> describe(const std::vector<TextRun>& runs)
{
    std::vector<std::string> out;
    for (const TextRun& r : runs) {
        out.push_back(r.text + ":" + hex(r.color));
    }
    return out;
}

struct MarkupCase {
    const char* text;
    std::vector<std::string> runs;
};

TEST(MarkupTest, ColourMarkupSplitsTextIntoRuns)
{
    const Color base = Color::white();
    // Colours nest: in the third case the first [-] ends red and returns to green, and the second
    // returns to the base colour. A [-] with nothing open is swallowed, a malformed or unclosed
    // tag stays as text, and empty text gives no runs at all.
    const std::vector<MarkupCase> cases = {
        {"[ff0000]red[-] plain", {"red:ff0000", " plain:ffffff"}},
        {"Lv. 3 + [ffff00](5)", {"Lv. 3 + :ffffff", "(5):ffff00"}},
        {"[00FF00]a[ff0000]b[-]c[-]d", {"a:00ff00", "b:ff0000", "c:00ff00", "d:ffffff"}},
        {"[-]x", {"x:ffffff"}},
        {"[zzzzzz]no colour", {"[zzzzzz]no colour:ffffff"}},
        {"[ff0000", {"[ff0000:ffffff"}},
        {"", {}},
    };
    for (const MarkupCase& c : cases) {
        EXPECT_EQ(describe(Markup::Parse(c.text, base, true)), c.runs) << c.text;
    }
}

TEST(MarkupTest, WithEncodingOffTheMarkupShowsLiterally)
{
    EXPECT_EQ(describe(Markup::Parse("[ff0000]red[-] plain", Color::white(), false)),
              (std::vector<std::string>{"[ff0000]red[-] plain:ffffff"}));
    // Strip removes only the colour tags; placeholders such as {0} are kept for later formatting.
    EXPECT_EQ(Markup::Strip("{0}[ffe400]({1}위)[-] : {2}"), "{0}({1}위) : {2}");
}

class LabelTest : public UiFixture {
protected:
    Label& label(const std::string& text, Overflow overflow, Vector2 size = {200, 100})
    {
        Label& l = add<Label>("Label", nullptr, {0, 0}, size);
        l.setOverflow(overflow);
        // Every expected width and height below depends on this size.
        l.setFontSize(20);
        l.setText(text);
        return l;
    }
};

TEST_F(LabelTest, MarkupRunsCarryTheLabelsColourAndTheLiteralOptionKeepsBrackets)
{
    Label& l = label("[ff0000]red[-] plain", Overflow::ResizeFreely);
    l.setColor({0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(l.runs().size(), 2u);
    EXPECT_EQ(hex(l.runs()[0].color), "ff0000");
    // Markup replaces the colour but not the alpha, so a faded label fades its coloured parts too.
    EXPECT_FLOAT_EQ(l.runs()[0].color.a, 0.5f);
    EXPECT_EQ(hex(l.runs()[1].color), "808080");
    EXPECT_EQ(l.processedText(), "red plain");

    l.setSupportEncoding(false);
    EXPECT_EQ(l.runs().size(), 1u);
    // Switching markup off parses the same text again as one run, brackets included.
    EXPECT_EQ(l.processedText(), "[ff0000]red[-] plain");
    EXPECT_EQ(l.text(), "[ff0000]red[-] plain");
}

// The headless metric: narrow characters are half the font size wide, wide ones (Hangul, CJK) the size.
struct SizeCase {
    const char* text;
    float width;
    float height;
};

TEST_F(LabelTest, ResizeFreelyTakesTheDeterministicNaturalSize)
{
    // A line is as wide as the sum of its characters and the label as wide as its longest line:
    // "a한" is 10 + 20 = 30, and "a\nbbb" is 30 wide and two lines high. Tags take no width.
    const std::vector<SizeCase> cases = {
        {"abc", 30, 20},
        {"한글", 40, 20},
        {"a한", 30, 20},
        {"a\nbbb", 30, 40},
        {"[ff0000]ab[-]", 20, 20},
        {"", 0, 0},
    };
    for (const SizeCase& c : cases) {
        Label& l = label(c.text, Overflow::ResizeFreely);
        EXPECT_FLOAT_EQ(l.width(), c.width) << c.text;
        EXPECT_FLOAT_EQ(l.height(), c.height) << c.text;
        world().destroyImmediate(l.gameObject());
    }
    Label& spaced = label("abc\nd", Overflow::ResizeFreely);
    spaced.setSpacing(2, 5);
    // Spacing goes between characters and between lines only: 3 * 10 + 2 * 2 = 34 wide and 2 * 20
    // + 5 = 45 high.
    EXPECT_FLOAT_EQ(spaced.width(), 34.0f);
    EXPECT_FLOAT_EQ(spaced.height(), 45.0f);
}

/// A metric twice as wide as the headless one.
class WideMetric : public FontMetric {
public:
    float advance(char32_t codePoint, int fontSize) const override { return 2.0f * FontMetric::advance(codePoint, fontSize); }
};

TEST_F(LabelTest, AColourChangeRepaintsTheKeptRunsAndANewFontMeasuresAgain)
{
    Label& l = label("[ff0000]red[-] plain", Overflow::ResizeFreely);
    // Reading the lines builds the layout first, so the colour change below meets runs that
    // already exist.
    ASSERT_EQ(l.lines().size(), 1u);
    l.setColor({0.0f, 0.0f, 1.0f, 0.25f});
    const std::vector<std::string> expected{"red:ff0000", " plain:0000ff"};
    EXPECT_EQ(describe(l.runs()), expected);
    // The laid-out lines hold runs of their own, which must be repainted along with the parsed
    // ones.
    EXPECT_EQ(describe(l.lines()[0].runs), expected);
    for (const TextRun& run : l.lines()[0].runs) {
        EXPECT_FLOAT_EQ(run.color.a, 0.25f);
    }
    EXPECT_FLOAT_EQ(l.width(), 90.0f);

    ui().setFontMetric(std::make_shared<WideMetric>());
    // The new metric must discard the measured size of an existing label: nine characters of 10
    // units become nine of 20.
    EXPECT_FLOAT_EQ(l.width(), 180.0f);
    // Passing null goes back to the built-in metric.
    ui().setFontMetric(nullptr);
    EXPECT_FLOAT_EQ(l.width(), 90.0f);
}

TEST_F(LabelTest, WrappingModesBreakAtSpacesAndWideCharacters)
{
    // 100 units hold ten narrow characters.
    Label& h = label("aaaa bbbb cccc", Overflow::ResizeHeight, {100, 10});
    // "aaaa bbbb" takes 90 of the 100 units and the next word would not fit. The space at the
    // break is dropped.
    EXPECT_EQ(h.processedText(), "aaaa bbbb\ncccc");
    // The height grows from 10 to two lines of 20, while the width stays as given.
    EXPECT_FLOAT_EQ(h.height(), 40.0f);
    EXPECT_FLOAT_EQ(h.width(), 100.0f);

    h.setText("가나다라마바");  // 20 each: five fit on a line
    EXPECT_EQ(h.processedText(), "가나다라마\n바");

    h.setText("abcdefghijklmn");  // no break opportunity: cut at the width
    EXPECT_EQ(h.processedText(), "abcdefghij\nklmn");
}

TEST_F(LabelTest, ClampDropsLinesBelowAndShrinkLowersTheFontSize)
{
    Label& clamp = label("aaaa bbbb cccc dddd", Overflow::ClampContent, {100, 45});
    EXPECT_EQ(clamp.processedText(), "aaaa bbbb\ncccc dddd");
    // A height of 45 holds two lines of 20, but 30 holds only one; a line that fits in part is
    // dropped whole.
    clamp.setHeight(30);
    EXPECT_EQ(clamp.processedText(), "aaaa bbbb");
    clamp.setMaxLineCount(0);

    Label& shrink = label("aaaaaaaaaaaa", Overflow::ShrinkContent, {100, 20});
    // At 17 the text would need 12 * 8.5 = 102 units, so 16 with 96 is the largest size that fits.
    // The height of 20 leaves no room for a second line.
    EXPECT_EQ(shrink.finalFontSize(), 16);  // 12 characters of 8 units fit in 100 on one line
    EXPECT_EQ(shrink.processedText(), "aaaaaaaaaaaa");
    shrink.setText("aaaa");
    // Shrinking starts again from the set size of 20, so shorter text gets its full size back.
    EXPECT_EQ(shrink.finalFontSize(), 20);
}

TEST_F(LabelTest, PixelPerfectGrowsAWrappingLabelToItsNaturalSize)
{
    Label& l = label("abcdefghijkl", Overflow::ClampContent, {50, 10});
    l.MakePixelPerfect();
    // All 12 characters now fit on one line of 120 units, so the old width of 50 no longer limits
    // the text.
    EXPECT_FLOAT_EQ(l.width(), 120.0f);
    EXPECT_FLOAT_EQ(l.height(), 20.0f);
    EXPECT_EQ(l.processedText(), "abcdefghijkl");
}

TEST_F(LabelTest, TheLocalizationBindingSetsTheTextOnStartAndCanBeDetached)
{
    ui().setLocalizer([](const std::string& key) { return key == "Join" ? "참여" : "?" + key; });
    Label& l = label("", Overflow::ResizeFreely);
    LocalizedLabel& binding = l.gameObject().addComponent<LocalizedLabel>("Join");
    // Adding the binding changes nothing until its first frame.
    EXPECT_EQ(l.text(), "");
    stepFrames(1);
    EXPECT_EQ(l.text(), "참여");

    ui().setLocalizer([](const std::string& key) { return "<" + key + ">"; });
    // A running binding takes up a new localizer at once, with no frame stepped in between.
    EXPECT_EQ(l.text(), "<Join>");

    binding.detach();
    stepFrames(1);
    l.setText("kept");
    // Had the binding still been listening, this swap would have overwritten "kept" with the key.
    ui().setLocalizer([](const std::string& key) { return key; });
    EXPECT_EQ(l.text(), "kept");
    EXPECT_EQ(l.gameObject().getComponent<LocalizedLabel>(), nullptr);
}

TEST_F(LabelTest, WithoutALocalizerTheKeyIsTheText)
{
    Label& l = label("", Overflow::ResizeFreely);
    l.gameObject().addComponent<LocalizedLabel>("Complete");
    stepFrames(1);
    EXPECT_EQ(l.text(), "Complete");
}

}  // namespace
}  // namespace engine::ui::testing
