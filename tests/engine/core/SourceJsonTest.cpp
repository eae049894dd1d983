/*
 * Checks a JSON tree that keeps each number as the text it was written in, along with the order of
 * members and the line of each node. The first tests parse short texts and look at the resulting
 * tree, at lookups by key, at refused input and at the conversion to the library's own type. The
 * later ones run each text through both parse() and parseThroughLibrary() and compare results,
 * errors and whole trees node by node. A change to the direct parser therefore has to keep its
 * error wording and line numbers equal to the library path as well.
 */
#include "engine/core/SourceJson.h"

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Files.h"

namespace engine {
namespace {

// A refused text is recorded as a failure with its error, and an empty tree is returned, so the
// caller never reads from an empty optional.
SourceJson parsed(std::string_view text) {
    std::string error;
    std::optional<SourceJson> tree = SourceJson::parse(text, &error);
    EXPECT_TRUE(tree.has_value()) << text << ": " << error;
    return tree.value_or(SourceJson());
}

TEST(SourceJsonTest, NumbersKeepTheirSourceText) {
    // Several of these would not survive a trip through a double: "5.0" could come back as "5",
    // and the long digit strings would be rounded. The comparison is by characters, not by value.
    const char* const texts[] = {
        "5", "5.0", "-0", "0", "1e12", "1E+12", "-1.5e-3", "12345678901234567890", "123456789012345678901234567890",
        "-9223372036854775808", "0.10000000000000000555",
    };
    std::string array = "[";
    for (const char* text : texts) {
        // The opening bracket alone has size 1, so the separator is put before every element but
        // the first.
        array += std::string(array.size() > 1 ? ", " : "") + text;
    }
    array += "]";
    const SourceJson tree = parsed(array);
    ASSERT_EQ(tree.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_TRUE(tree.items()[i].isNumber());
        EXPECT_EQ(tree.items()[i].text(), texts[i]);
    }
}

TEST(SourceJsonTest, NumberAndStringOfTheSameTextReadAlike) {
    const SourceJson tree = parsed(R"({"n": 5, "s": "5"})");
    EXPECT_EQ(tree.find("n")->text(), tree.find("s")->text());
    EXPECT_TRUE(tree.find("n")->isNumber());
    EXPECT_TRUE(tree.find("s")->isString());
}

TEST(SourceJsonTest, NumbersInsideStringsDoNotShiftTheNumberTexts) {
    // The strings hold digits, escaped quotes and a lone escaped backslash. If the end of one were
    // misjudged, as by taking the second backslash to escape the closing quote, the number texts
    // after it would land on the wrong elements.
    const SourceJson tree = parsed(R"(["-1 \"2\" 3", 4.50, "\\", -6, {"7": "8e9"}, 10])");
    ASSERT_EQ(tree.size(), 6u);
    EXPECT_EQ(tree.items()[0].text(), "-1 \"2\" 3");
    EXPECT_EQ(tree.items()[1].text(), "4.50");
    EXPECT_EQ(tree.items()[2].text(), "\\");
    EXPECT_EQ(tree.items()[3].text(), "-6");
    EXPECT_EQ(tree.items()[4].find("7")->text(), "8e9");
    EXPECT_EQ(tree.items()[5].text(), "10");
}

TEST(SourceJsonTest, RepeatedKeyFailsNamingTheKey) {
    // The repeat stands at the top level, in a nested object, and in an object inside an array
    // where the two values differ in kind. The message must name the key in quotes.
    const char* const texts[] = {
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"outer": {"a": 1, "a": 1}})",
        R"([{"x": 0}, {"a": [], "a": {}}])",
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(SourceJson::parse(text, &error)) << text;
        EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
    }
    // The same key in different objects is fine.
    const SourceJson tree = parsed(R"({"p": {"k": 1}, "q": {"k": 2}})");
    EXPECT_EQ(tree.find("q")->find("k")->text(), "2");
}

TEST(SourceJsonTest, NestedObjectsKeepDocumentOrder) {
    // The keys are deliberately not in alphabetical order, so a tree that sorted its members would
    // fail.
    const SourceJson tree = parsed(R"({"z": 1, "a": {"y": 2, "b": [true, false, null, "s"]}, "m": {}})");
    ASSERT_TRUE(tree.isObject());
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree.members()[0].first, "z");
    EXPECT_EQ(tree.members()[1].first, "a");
    EXPECT_EQ(tree.members()[2].first, "m");
    const SourceJson& a = tree.members()[1].second;
    EXPECT_EQ(a.members()[0].first, "y");
    EXPECT_EQ(a.members()[1].first, "b");
    const SourceJson& b = *a.find("b");
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b.items()[0].isBool());
    EXPECT_TRUE(b.items()[0].asBool());
    EXPECT_FALSE(b.items()[1].asBool());
    EXPECT_TRUE(b.items()[2].isNull());
    EXPECT_EQ(b.items()[3].text(), "s");
    EXPECT_TRUE(tree.find("m")->isObject());
    EXPECT_EQ(tree.find("m")->size(), 0u);
    EXPECT_EQ(tree.find("missing"), nullptr);
    // A lookup by key in an array gives null; the text "0" is not taken as an index.
    EXPECT_EQ(b.find("0"), nullptr);
    EXPECT_EQ(tree.find("z")->text(), "1");
    // An array has no text of its own, and asking for it gives an empty one instead of an error.
    EXPECT_EQ(b.text(), "");
}

TEST(SourceJsonTest, FindWorksInLargeObjectsAndAfterCopies) {
    std::string text = "{";
    // Builds forty members from "k0" with 0 to "k39" with 390; the comma goes before each but the
    // first.
    for (int i = 0; i < 40; ++i) {
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i * 10);
    }
    text += "}";
    const SourceJson original = parsed(text);
    const SourceJson copy = original;
    // An extra copy to move from, so that the original stays intact.
    SourceJson temporary = original;
    const SourceJson moved = std::move(temporary);
    for (int i = 0; i < 40; ++i) {
        const std::string key = "k" + std::to_string(i);
        ASSERT_NE(copy.find(key), nullptr) << key;
        EXPECT_EQ(copy.find(key)->text(), std::to_string(i * 10));
        // Comparing addresses proves that the lookup leads into the moved tree's own members. A
        // lookup that kept pointers into the old tree could still give the right text, so
        // comparing texts would not show it.
        EXPECT_EQ(moved.find(key), &moved.members()[static_cast<std::size_t>(i)].second);
    }
    EXPECT_EQ(copy.find("k40"), nullptr);
}

TEST(SourceJsonTest, MalformedTextFailsWithAnError) {
    const char* const texts[] = {
        "", "   ", "{", "[1,]", R"({"a" 1})", "tru", "[1] x", "{} {}", "01", "\"open", "{'a': 1}",
        "NaN", "[1 2]", "-", "1.", ".5", "+1", "[\"\\x\"]", "// note\n1",
        "1e400", // no double holds it
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(SourceJson::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The error argument may be left out.
    EXPECT_FALSE(SourceJson::parse("[1,"));
    // Surrounding white space is not garbage.
    EXPECT_TRUE(SourceJson::parse(" \n\t{\"a\": 1}\r\n "));
}

TEST(SourceJsonTest, TooDeepNestingFails) {
    // Tests both sides of the limit: exactly this many open brackets are accepted and one more is
    // refused, with a message that speaks of nesting.
    const std::size_t depth = SourceJson::MaxDepth;
    const std::string fits = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_TRUE(SourceJson::parse(fits));
    const std::string deeper = std::string(depth + 1, '[') + std::string(depth + 1, ']');
    std::string error;
    EXPECT_FALSE(SourceJson::parse(deeper, &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

TEST(SourceJsonTest, ScalarDocumentsAndStrings) {
    EXPECT_EQ(parsed("42").text(), "42");
    EXPECT_TRUE(parsed("null").isNull());
    // The raw literal passes the escapes to the parser untouched. They have to come out as UTF-8,
    // two bytes for the first character and three for the second, followed by a real line feed.
    EXPECT_EQ(parsed(R"("\u00e9\ud55c\n")").text(), "\xc3\xa9\xed\x95\x9c\n");
    EXPECT_EQ(parsed("true").kind(), SourceJson::Kind::Bool);
}

TEST(SourceJsonTest, ToJsonConvertsNumbersByTheirText) {
    const SourceJson tree =
        parsed(R"({"i": 5, "f": 5.0, "u": 12345678901234567890, "b": true, "n": null, "s": "x", "a": [-0]})");
    // The type follows from the way the number is written: "5" becomes an integer and "5.0" a
    // float, though their values are equal.
    const nlohmann::ordered_json json = tree.toJson();
    EXPECT_TRUE(json["i"].is_number_integer());
    EXPECT_EQ(json["i"].get<int>(), 5);
    EXPECT_TRUE(json["f"].is_number_float());
    EXPECT_TRUE(json["u"].is_number_unsigned());
    // This value is above the largest signed 64-bit integer, 9223372036854775807, but fits an
    // unsigned one, so no digit may be lost.
    EXPECT_EQ(json["u"].get<std::uint64_t>(), 12345678901234567890ull);
    // The sign of "-0" is lost here, as an integer has no negative zero; the dump below shows 0 as
    // well.
    EXPECT_EQ(json["a"][0].get<int>(), 0);
    EXPECT_EQ(json.dump(), R"({"i":5,"f":5.0,"u":12345678901234567890,"b":true,"n":null,"s":"x","a":[0]})");
}

// Equal trees: kinds, lines, texts, members in order, elements; and the same members found by key.
void expectSameTree(const SourceJson& a, const SourceJson& b, const std::string& where) {
    // A fatal check leaves only the current call of this function. It stops the descent where the
    // kinds or sizes differ, before the loops index into both trees, while the callers go on with
    // the next node.
    ASSERT_EQ(a.kind(), b.kind()) << where;
    EXPECT_EQ(a.line(), b.line()) << where;
    EXPECT_EQ(a.asBool(), b.asBool()) << where;
    EXPECT_EQ(a.text(), b.text()) << where;
    ASSERT_EQ(a.items().size(), b.items().size()) << where;
    for (std::size_t i = 0; i < a.items().size(); ++i) {
        expectSameTree(a.items()[i], b.items()[i], where + "[" + std::to_string(i) + "]");
    }
    ASSERT_EQ(a.members().size(), b.members().size()) << where;
    for (std::size_t i = 0; i < a.members().size(); ++i) {
        const std::string& key = a.members()[i].first;
        ASSERT_EQ(key, b.members()[i].first) << where;
        // The lookup must return the member itself, not an equal one elsewhere. Since repeated
        // keys are refused, each key has just one member to lead to.
        EXPECT_EQ(a.find(key), &a.members()[i].second) << where << "." << key;
        expectSameTree(a.members()[i].second, b.members()[i].second, where + "." + key);
    }
}

// parse() reads most texts itself and leaves the rest to the library: both must agree on every text,
// accepted or not, and on the tree.
void expectAgreement(std::string_view text, const std::string& label) {
    std::string error;
    std::string libraryError;
    const std::optional<SourceJson> direct = SourceJson::parse(text, &error);
    const std::optional<SourceJson> library = SourceJson::parseThroughLibrary(text, &libraryError);
    // Has to come before the trees are compared: once both agree on success, a filled direct
    // result means that the library's is filled too.
    ASSERT_EQ(direct.has_value(), library.has_value()) << label << ": " << libraryError;
    // Compared for accepted texts as well, where neither parser may leave a message that the other
    // does not.
    EXPECT_EQ(error, libraryError) << label;
    if (direct) {
        expectSameTree(*direct, *library, label);
    }
}

TEST(SourceJsonTest, EdgeTextsReadAsTheLibraryReadsThem) {
    const std::string zeros300(300, '0');
    // The elements are strings, not character pointers, so the text with a zero byte after "[1]"
    // keeps its full length of 4. The cases cover number forms, surrogate pairs and halves, UTF-8
    // at the edges of its ranges, a byte order mark, and line breaks placed so that a wrong line
    // count shows up.
    const std::string texts[] = {
        // accepted
        "1e300", "-123e-400", "-0.0e+0", "9e299", "1" + zeros300.substr(1), "[1E2, 1e+2, 0.5E-1]", "-9223372036854775809",
        "\"\\u0000\"", "\"\\ud83d\\ude00 \\u00E9\\u20ac\"", "\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "\"\x7f\"",
        "\"\xc3\xa9\xed\x95\x9c\xf0\x9f\x98\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf\"", "\xef\xbb\xbf{\"bom\": 1}",
        "{\"a\":1,\n\"b\":[\n1,\n{\"c\":\n null, \"d\": \n\n\"e\", \"f\":\r\n[]}],\n\"g\": {\n}}", "  \r\n 7 \n\t",
        "{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7}",
        "{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":{\"x\":[true,false,null]}}",
        // refused
        "1e309", "1" + zeros300 + "0", "12" + zeros300 + ".5", "[1e99999999999999999999]", "\"\\ud83d\"", "\"\\ude00\"",
        "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\u12G4\"", "\"\\u12\"", "\"\x01\"", "\"a\nb\"", "\"\xc0\x80\"",
        "\"\xc3\"", "\"\xed\xa0\x80\"", "\"\xe0\x80\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\x80\"",
        "\xef\xbb", "\xef\xbb\xbe{}", std::string("[1]\0", 4), "{\"a\":1,}", "[01]", "[-]", "1.e5", "1e", "1e+", "tru", "nul",
        "[true false]", "{\"a\" 1}", "{\"a\":1 \"b\":2}", "{1: 2}", "[\"a\",\n\n{\"k\": 1, \"k\": 2}]", "{\"a\": [}", "\"\\q\"",
    };
    for (const std::string& text : texts) {
        expectAgreement(text, "\"" + text + "\"");
    }
}

TEST(SourceJsonTest, ShippedAssetsReadAsTheLibraryReadsThem) {
    int files = 0;
    // Walks all subfolders, so a new JSON asset is covered without a change here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(GAME_SOURCE_DIR) / "assets")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // A file that cannot be read ends the test instead of being passed over.
            const std::optional<std::string> text = Files::readAll(entry.path());
            ASSERT_TRUE(text.has_value()) << entry.path();
            expectAgreement(*text, entry.path().string());
            ++files;
        }
    }
    // Without a single JSON file the loop would compare nothing and the test would pass for no
    // reason.
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace engine
