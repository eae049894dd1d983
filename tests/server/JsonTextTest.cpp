// The one-pass reader must write exactly what the JSON library writes for every text it takes, and
// decline every text the library refuses or would read differently.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/JsonText.h"

namespace server {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonTextTest, WritesWhatTheLibraryWrites)
{
    const char* texts[] = {
        " { \"b\" : [ 1 , 2 ,{}] ,\n\t\"a\":{ } ,\"c\":[ ] }\r\n",
        R"(["\/\"\\\b\f\n\r\t", "\u00e9\u0001\u001f\u007f\u0000", "\ud83d\ude00", "caf\u00C9"])",
        "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"]",
        "[-0, 0, 7, -7, 1.0, 1.5, 1e2, 1E-2, -1.5e+3, 0.1, 3.0e0, 1e-400, 1.7e308, 123456789.123456789]",
        "[18446744073709551615, 9223372036854775808, -9223372036854775808, 9223372036854775807]",
        "[99999999999999999999, -9223372036854775809]",
        R"({"z":1,"y":{"x":[true,false,null,"t"]},"a":""})",
        "\"plain\"",
        // Runs longer than a word with the byte to look at in their middle; fractions given again.
        "[\"abcdefghij\\\"klmnopqrstu\", \"0123456789abcdef\xc3\xa9xyz\", \"\\u0041bcdefghijklm\"]",
        "[1.50, 1.50, 3.0, 3.0, 2.50e1, 2.50e1, 0.1, 0.10]",
        R"({"\u0041b":["\/","q"],"Ab2":1})",
        "-12",
        "true",
    };
    for (const char* text : texts) {
        // The second argument is the nesting limit, here well above the depth of these texts so
        // that it plays no part.
        const auto compact = JsonText::compact(text, 64);
        ASSERT_TRUE(compact.has_value()) << text;
        EXPECT_EQ(*compact, Json::parse(text).dump()) << text;
    }
}

TEST(JsonTextTest, DeclinesWhatTheLibraryRefusesOrReadsDifferently)
{
    const std::string refused[] = {
        "", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "1e", "-", "+1", "[1 2]", "{\"a\" 1}", "{1:2}", "tru",
        "nul", "\"open", R"("\x")", R"("\u12")", R"("\u+12a")", R"("\u-12a")", R"("\udc00")", R"("\ud800")",
        R"("\ud800\u0041")",
        "\"\xc0\x80\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "\"\x80\"", "\"a\tb\"",
        "[1] [2]", "1e400", "[-1e999]",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(JsonText::compact(text, 64).has_value()) << text;
        EXPECT_FALSE(Json::accept(text)) << text;
    }
    // Taken by the library, but read differently (one of two keys kept) or left to its own reading.
    const std::string taken[] = {R"({"a":1,"a":2})", R"({"x":{"k":1,"\u006b":2}})", "\xef\xbb\xbf{}"};
    for (const std::string& text : taken) {
        EXPECT_FALSE(JsonText::compact(text, 64).has_value()) << text;
        EXPECT_TRUE(Json::accept(text)) << text;
    }
    // A depth equal to the limit is taken and one more is declined. Arrays and objects count
    // alike, and an empty innermost object is a level too: the last text nests four.
    EXPECT_TRUE(JsonText::compact("[[[1]]]", 3).has_value());
    EXPECT_FALSE(JsonText::compact("[[[[1]]]]", 3).has_value());
    EXPECT_FALSE(JsonText::compact(R"({"a":{"b":{"c":{}}}})", 3).has_value());
}

TEST(JsonTextTest, FindsAKeyGivenTwiceInAnObjectOfManyKeys)
{
    Json many = Json::object();
    for (int i = 0; i < 200; ++i) {
        // The ordered type keeps insertion order, so the inner key150 is read before the outer
        // one, and neither may be taken for a repeat of the other.
        many["key" + std::to_string(i)] = i;
        if (i == 99) {
            // An inner object, of many keys too, may use its outer object's keys.
            Json inner = {{"key150", 2}};
            for (int k = 0; k < 30; ++k) {
                inner["key" + std::to_string(k)] = -k;
            }
            many["inner"] = inner;
        }
    }
    many["few"] = {{"key1", 1}};
    const std::string text = many.dump();
    const auto compact = JsonText::compact(text, 64);
    ASSERT_TRUE(compact.has_value());
    EXPECT_EQ(*compact, text);
    for (const char* again : {"key3", "key199", "inner"}) {
        std::string twice = text;
        // Inserting before the last character makes the pair the final member of the outermost
        // object, far from key3 and close to key199.
        twice.insert(twice.size() - 1, std::string(",\"") + again + "\":0");
        EXPECT_FALSE(JsonText::compact(twice, 64).has_value()) << again;
    }
    std::string innerTwice = text;
    innerTwice.insert(innerTwice.find("\"key29\":-29") + 12, ",\"key150\":0");
    EXPECT_FALSE(JsonText::compact(innerTwice, 64).has_value());
}

TEST(JsonTextTest, DetachesTheValueAtThePathOnly)
{
    // Data also stands one level too high and one level too deep, and both stay in the rest. The
    // detached value leaves null behind, so the rest is still a complete JSON text.
    const auto read = JsonText::detach(
        R"({"FunctionName":"F", "Data":1, "FunctionParameter":{"DataType":2,"Data":[ {"k" : 1.0} ],"x":{"Data":3}}})",
        64, "FunctionParameter", "Data");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value, std::optional<std::string>(R"([{"k":1.0}])"));
    EXPECT_EQ(read->rest,
              R"({"FunctionName":"F","Data":1,"FunctionParameter":{"DataType":2,"Data":null,"x":{"Data":3}}})");
    EXPECT_FALSE(read->wideInteger);

    // Spaces, rewritten numbers and escapes right at the edges of the detached value.
    const std::string spaced =
        "{ \"FunctionParameter\" : { \"Data\" : [ 1.0 , \"a\\/b\\n\" , -0 ] , \"Revision\" : 1E2 } , \"x\" : \"\\u0041\" }";
    const auto edges = JsonText::detach(spaced, 64, "FunctionParameter", "Data");
    ASSERT_TRUE(edges.has_value());
    Json library = Json::parse(spaced);
    EXPECT_EQ(edges->value, std::optional<std::string>(library["FunctionParameter"]["Data"].dump()));
    library["FunctionParameter"]["Data"] = nullptr;
    EXPECT_EQ(edges->rest, library.dump());

    // An array stands where the path needs an object: nothing is detached, yet the read succeeds.
    const auto none = JsonText::detach(R"({"FunctionParameter":[{"Data":1}]})", 64, "FunctionParameter", "Data");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->value.has_value());

    // The number is one below the smallest signed 64-bit integer. It raises the flag without
    // failing the read.
    const auto wide = JsonText::detach(R"({"FunctionParameter":{"Data":[-9223372036854775809]}})", 64,
                                       "FunctionParameter", "Data");
    ASSERT_TRUE(wide.has_value());
    EXPECT_TRUE(wide->wideInteger);
    // A path given twice is the library's to resolve.
    EXPECT_FALSE(JsonText::detach(R"({"FunctionParameter":{"Data":1},"FunctionParameter":{"Data":2}})", 64,
                                  "FunctionParameter", "Data")
                     .has_value());
}

}  // namespace
}  // namespace server
