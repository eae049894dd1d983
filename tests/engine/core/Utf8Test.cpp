// Damaged UTF-8 reads as one U+FFFD per maximal ill-formed subsequence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace {

using engine::Utf8Decode;

// What the decoder puts in place of each ill-formed piece.
constexpr char32_t R = 0xFFFD;

TEST(Utf8Test, DecodesEachMaximalIllFormedSubsequenceAsOneReplacement)
{
    // A lead byte and the continuation bytes that could validly follow it make one piece: F0 9F 98
    // gives one R. In E0 80 80 the first 80 may not follow E0, so each byte stands alone and gives
    // three. The literal before the letter A is split in two because A is a hex digit and would be
    // read as part of the escape.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<char32_t> codePoints;
    } cases[] = {
        {"empty", "", {}},
        {"one of each length", "A\xC3\xA9\xEC\x9A\xA9\xF0\x9F\x98\x80", {U'A', 0xE9, 0xC6A9, 0x1F600}},
        {"cut four-byte sequence at the end", "\xF0\x9F\x98", {R}},
        {"cut three-byte sequence before a letter", "\xE2\x82" "A", {R, U'A'}},
        {"cut sequence before a whole one", "\xF0\x9F\x98\xF0\x9F\x98\x80", {R, 0x1F600}},
        {"lone continuation bytes", "\x80\xBF", {R, R}},
        {"lead bytes that start nothing", "\xC0\x80\xC1\xBF\xF5\xFF", {R, R, R, R, R, R}},
        {"overlong three-byte form", "\xE0\x80\x80", {R, R, R}},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"the standard's example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Decode(c.bytes), c.codePoints) << c.what;
        // The length must agree with the decoder on damaged input too: the cut sequence before a
        // whole one is seven bytes but counts as 2.
        EXPECT_EQ(engine::Utf8Length(c.bytes), c.codePoints.size()) << c.what;
    }
}

}  // namespace
