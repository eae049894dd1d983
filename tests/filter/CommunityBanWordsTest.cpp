// The banned-word filter: masking against a given table, the separator rebuild, the UTF-8 edges and
// the two shipped word tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "engine/testing/WorldTest.h"
#include "filter/CommunityBanWords.h"

namespace {

std::vector<std::u16string> Table(std::initializer_list<const char16_t*> words)
{
    std::vector<std::u16string> table;
    for (const char16_t* word : words) {
        table.emplace_back(word);
    }
    return table;
}

class CommunityBanWordsTest : public engine::testing::WorldTest {};

TEST_F(CommunityBanWordsTest, MaskingCases)
{
    // Order matters here: for "overlapse" the entry "overlap" takes the first seven letters, which
    // leaves "lapse" nothing whole to match and "se" unmasked. Digits and punctuation are
    // separators and are left out of the comparison, which is why an entry that holds one has no
    // match.
    const std::vector<std::u16string> table = Table({
        u"bad",          // plain Latin entry
        u"WoRsT",        // stored with capitals
        u"씨발",         // Hangul
        u"abcdefghijkl", // 12 characters
        u"abcdefghijk",  // 11 characters
        u"ab1c",         // holds a digit: can never match
        u"x.y",          // holds punctuation: can never match
        u"overlap",      // earlier of two overlapping entries
        u"lapse",
        u"q",            // one character
    });
    struct Case {
        const char* what;
        std::u16string input;
        std::u16string expected;
    };
    // A mask replaces the letters of a match and leaves the separators between them in place, so
    // "b4a2d" becomes "*4*2*". An asterisk is a separator too: "b*ad" gives four stars, three of
    // them masks and one typed. Tabs, line breaks and the wider blanks are not separators, so they
    // end a match.
    const std::vector<Case> cases = {
        {"empty text", u"", u""},
        {"clean text keeps its case", u"Hello World 123", u"Hello World 123"},
        {"only separators", u"1. 2, 3!", u"1. 2, 3!"},
        {"mixed-case match, neighbours keep case", u"xBaDy", u"x***y"},
        {"entry with capitals matches lower case", u"the worst", u"the *****"},
        {"entry with capitals matches any case", u"WORST", u"*****"},
        {"inside a longer word", u"Forbadeit", u"For***eit"},
        {"every occurrence", u"bad bad", u"*** ***"},
        {"dots inside the word", u"b.a.d", u"*.*.*"},
        {"digits inside the word", u"b4a2d", u"*4*2*"},
        {"blanks inside the word", u"b a d", u"* * *"},
        {"blank between two words still matches", u"씨 발", u"* *"},
        {"tab breaks a match", u"b\ta\td", u"b\ta\td"},
        {"line break breaks a match", u"ba\nd", u"ba\nd"},
        {"full-width blank breaks a match", u"ba\u3000d", u"ba\u3000d"},
        {"no-break space breaks a match", u"ba\u00a0d", u"ba\u00a0d"},
        {"Hangul", u"너 씨발아", u"너 **아"},
        {"Hangul with a digit inside", u"씨8발", u"*8*"},
        {"entry with a digit never matches", u"ab1c abc", u"ab1c abc"},
        {"entry with punctuation never matches", u"x.y xy", u"x.y xy"},
        {"typed asterisk stays", u"a*b", u"a*b"},
        {"typed asterisk next to a mask", u"*bad*", u"*****"},
        {"typed asterisk inside a word", u"b*ad", u"****"},
        {"earlier entry wins an overlap", u"overlapse", u"*******se"},
        {"11 characters", u"abcdefghijk!", u"***********!"},
        {"12 characters", u"ABCDEFGHIJKL", u"************"},
        {"one-character entry masks each", u"Quiq", u"*ui*"},
    };
    for (const Case& c : cases) {
        const std::u16string result = CommunityBanWords::convert_(c.input, table);
        EXPECT_EQ(result, c.expected) << c.what;
        // Masking swaps one unit for one unit, so the length must hold even where the expected
        // text is mistyped.
        EXPECT_EQ(result.size(), c.input.size()) << c.what;
    }
}

TEST_F(CommunityBanWordsTest, LowerCasingIsPerUnitSimpleMapping)
{
    // The entries are already lower case, so the capitals in the texts below match only through
    // folding. Full lower-casing would turn U+0130 into two units, an i and a combining dot, and
    // shift every later position; the simple mapping keeps one.
    const std::vector<std::u16string> table = Table({u"\u00e4b", u"i\u03c3"});
    // Non-ASCII capitals fold too; the dotted capital I folds to a plain i, one unit for one unit.
    EXPECT_EQ(CommunityBanWords::convert_(std::u16string(u"x\u00c4B"), table), u"x**");
    EXPECT_EQ(CommunityBanWords::convert_(std::u16string(u"\u0130\u03a3!"), table), u"**!");
    // A character outside the 16-bit range keeps its two units around a mask.
    EXPECT_EQ(CommunityBanWords::convert_(std::u16string(u"\U0001F600\u00e4b"), table), u"\U0001F600**");
}

TEST_F(CommunityBanWordsTest, EveryUnitFoldsAsIcuSays)
{
    std::vector<std::u16string> table(1);
    // The counter is wider than the unit it tests: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        // Separators are skipped, as a one-unit entry made of a separator cannot match.
        if (CommunityBanWords::is_special(unit)) {
            continue;
        }
        // The table holds ICU's lower-case form of the unit, so a star comes back when convert_
        // folds the unit to that same form. For U+00C4 the entry is U+00E4.
        table[0] = std::u16string(1, static_cast<char16_t>(u_tolower(static_cast<UChar32>(c))));
        // ASSERT ends the test at the first mismatch, which avoids up to 65,000 failure lines.
        ASSERT_EQ(CommunityBanWords::convert_(std::u16string(1, unit), table), u"*") << static_cast<int>(c);
    }
}

TEST_F(CommunityBanWordsTest, EmptyEntriesAndLongerEntriesAreHarmless)
{
    // The empty entry and the overlong one stand before "ab" to show that they neither match nor
    // stop the search from reaching later entries.
    const std::vector<std::u16string> table = Table({u"", u"muchlongerthanthetext", u"ab"});
    EXPECT_EQ(CommunityBanWords::convert_(std::u16string(u"xaby"), table), u"x**y");
    EXPECT_EQ(CommunityBanWords::convert_(std::u16string(u"x"), table), u"x");
}

TEST_F(CommunityBanWordsTest, Utf8Edges)
{
    const std::vector<std::u16string> table = Table({u"바보", u"bad"});
    // Each Hangul syllable takes three bytes in UTF-8 and its star one, so masked UTF-8 text may
    // get shorter, unlike the UTF-16 form.
    EXPECT_EQ(CommunityBanWords::convert_(std::string_view("이 바.보야"), table), "이 *.*야");
    EXPECT_EQ(CommunityBanWords::convert_(std::string_view("😀BAD😀"), table), "😀***😀");
    // Nothing masked: the very bytes come back, malformed ones included.
    const std::string malformed = "ok \xff\xfe text";
    // Decoding and encoding again would replace the two bad bytes, so this equality needs the
    // input itself to be returned.
    EXPECT_EQ(CommunityBanWords::convert_(std::string_view(malformed), table), malformed);
    // Masked: a malformed byte comes back as U+FFFD in its place.
    EXPECT_EQ(CommunityBanWords::convert_(std::string_view("\xff" "bad"), table), "\xEF\xBF\xBD***");
}

TEST_F(CommunityBanWordsTest, StarsAndSeparators)
{
    // A count of zero or less gives an empty string.
    EXPECT_EQ(CommunityBanWords::star(0), u"");
    EXPECT_EQ(CommunityBanWords::star(-3), u"");
    EXPECT_EQ(CommunityBanWords::star(10), u"**********");
    EXPECT_EQ(CommunityBanWords::star(12), u"************");
    // The index into this table equals the number of stars in the entry.
    EXPECT_EQ(CommunityBanWords::smal_star_()[7], u"*******");

    // Printable ASCII has 95 characters; without the 52 letters that leaves 43: ten digits, 32
    // punctuation marks and the blank.
    EXPECT_EQ(CommunityBanWords::special_char_.size(), 43u);
    int separators = 0;
    // The range runs past U+3000 to take in the CJK blank and punctuation; the full-width digit
    // U+FF11 lies beyond it and is checked by hand below.
    for (char16_t c = 0; c < 0x3100; ++c) {
        separators += CommunityBanWords::is_special(c) ? 1 : 0;
    }
    EXPECT_EQ(separators, 43) << "no separator outside printable ASCII";
    for (const char16_t c : {u'0', u'9', u'*', u'~', u' ', u'.', u'`', u'\\'}) {
        EXPECT_TRUE(CommunityBanWords::is_special(c)) << static_cast<int>(c);
    }
    for (const char16_t c : {u'a', u'Z', u'\t', u'\n', u'\u00a0', u'\u3000', u'\uff11', u'\u3002'}) {
        EXPECT_FALSE(CommunityBanWords::is_special(c)) << static_cast<int>(c);
    }

    EXPECT_TRUE(CommunityBanWords::is_contains(u"abcdef", u"cde"));
    // The letters c and e both occur in order, but a match must be one unbroken run.
    EXPECT_FALSE(CommunityBanWords::is_contains(u"abcdef", u"ce"));
}

TEST_F(CommunityBanWordsTest, ShippedTables)
{
    const auto chat = CommunityBanWords::ban_chatwords_();
    const auto nickname = CommunityBanWords::ban_team_name_();
    ASSERT_GE(chat.size(), 300u);
    EXPECT_TRUE(errorLines().empty());

    // The nickname table starts with the chat table, in the same order, and adds staff titles.
    ASSERT_GT(nickname.size(), chat.size());
    // This form of std::equal takes no end for the second range, so it relies on the size check
    // above to stay inside nickname.
    EXPECT_TRUE(std::equal(chat.begin(), chat.end(), nickname.begin()));
    for (const auto& entry : chat) {
        EXPECT_FALSE(entry.empty());
        EXPECT_LE(entry.size(), 12u);
        // A blank is a separator, so an entry with one could not match any text.
        EXPECT_EQ(entry.find(u' '), std::u16string::npos);
    }

    EXPECT_EQ(CommunityBanWords::convert_chat("야 씨.발 Fuck off"), "야 *.* **** off");
    EXPECT_EQ(CommunityBanWords::convert_chat("좋은 아침입니다"), "좋은 아침입니다");
    // The same staff title passes in chat and is masked in a team name, which shows that the two
    // calls use different tables.
    EXPECT_EQ(CommunityBanWords::convert_chat("운영자님 안녕하세요"), "운영자님 안녕하세요");
    // Only the presence of a star is checked, so the test does not depend on which entry of the
    // table matched.
    EXPECT_NE(CommunityBanWords::convert_teamname("운영자123").find('*'), std::string::npos);
    EXPECT_NE(CommunityBanWords::convert_teamname("Real_GM").find('*'), std::string::npos);
    EXPECT_EQ(CommunityBanWords::convert_teamname("용감한기사"), "용감한기사");
}

TEST_F(CommunityBanWordsTest, MissingTableFileMasksNothingAndSaysSo)
{
    // Nothing here creates this folder, so the lookup is expected to find no table files.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "h14_no_filter_assets";
    world().resources().setAssetsFolder(empty);
    EXPECT_TRUE(CommunityBanWords::ban_chatwords_().empty());
    // With an empty table the text passes through unchanged and nothing is thrown.
    EXPECT_EQ(CommunityBanWords::convert_chat("씨발"), "씨발");
    EXPECT_EQ(errorLines().size(), 2u) << "one line for each missing table";
}

}  // namespace
