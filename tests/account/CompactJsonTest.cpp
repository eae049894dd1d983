// The compact document text written without the library's serializer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "account/CompactJson.h"

namespace {

using Json = CompactJson::Json;
using Handler = CompactJson::ErrorHandler;

TEST(CompactJsonTest, WritesWhatTheLibraryWrites)
{
    // Each entry becomes a separate document through the library's own braces rule: a list made
    // only of pairs that start with a string turns into an object, other lists into arrays. So
    // {{"d", nullptr}} is an object inside the array under "c".
    const Json documents[] = {
        nullptr,
        Json::object(),
        Json::array(),
        {{"a", Json::object()}, {"b", Json::array()}, {"c", {1, 2, {{"d", nullptr}}}}},
        {{"z", 1}, {"a", 2}},  // members in their order, not sorted
        "plain/text with spaces ~\x7f",
        "quote \" backslash \\ tab \t newline \n bell \x07 nul-free \x1f",
        "한글 텍스트 and é",
        {{"키", "값"}, {"\"key\"", "\\"}},
        {0, -1, 42, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()},
        std::numeric_limits<std::uint64_t>::max(),
        {0.0, -0.0, 0.1, 1.5, 2.0, -3.25e-7, 1e300, 123456789.125},
        {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
        {true, false},
        Json::binary({1, 2, 3}),
    };
    for (const Json& document : documents) {
        for (const Handler handler : {Handler::strict, Handler::replace}) {
            // The arguments of dump ask for no indentation and for non-ASCII characters to stay as
            // they are. The strings above are valid UTF-8, so strict does not throw and both
            // handlers must give the same text.
            EXPECT_EQ(CompactJson::Text(document, handler), document.dump(-1, ' ', false, handler));
        }
    }
}

TEST(CompactJsonTest, InvalidUtf8IsReplacedOrRefusedAsTheLibraryDoes)
{
    // The literal is split after \xff because the letter b is also a hex digit and would be read
    // into the escape. \xff can never start a UTF-8 character, and \xc3 is a lead byte cut off by
    // the end of the string, so a broken byte is met both in the middle and at the end.
    const Json document = {{"ok", "fine"}, {"bad", std::string("a\xff" "b\xc3")}};
    EXPECT_EQ(CompactJson::Text(document, Handler::replace), document.dump(-1, ' ', false, Handler::replace));
    EXPECT_EQ(CompactJson::Text(document, Handler::ignore), document.dump(-1, ' ', false, Handler::ignore));
    // Without a handler argument the call must refuse bad bytes, which pins the default to the
    // strict behaviour.
    EXPECT_THROW(CompactJson::Text(document), Json::type_error);

    // The text already in the string has to survive, as Append adds at the end and does not start
    // afresh.
    std::string out = "prefix:";
    CompactJson::Append(out, document["ok"]);
    EXPECT_EQ(out, "prefix:\"fine\"");
}

}  // namespace
