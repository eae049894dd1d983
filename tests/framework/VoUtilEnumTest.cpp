/*
 * Checks how VoUtil turns text into enumeration values through the EnumNames tables specialised
 * below. The lenient parser falls back quietly to value 0, while the strict one, which also takes
 * a context label, logs every undefined name and then either accepts a number or throws. The
 * remaining tests cover parsing formatted text, logging an error while returning a value, and
 * visiting a table's values. The fixture supplies the captured log lines that the tests read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/VoUtil.h"

namespace {

// Stand-ins with the first values of the game's enumerations (the real ones belong to the data and
// monster subsystems); parsing treats every enumeration alike.
enum class eItemStandIn : int { None = 0, Gold = 1, Diamond = 2, SymbolTicket = 5, WeaponStone = 14 };
// No entry has the value 0, which separates a fallback to 0 from a fallback to the first name.
enum class eSkill : int { None = 100, Attack = 101 };
enum class eMonster : int { Spider = 0, Slime = 1 };
// The one-byte unsigned base lets the strict tests try numbers that do not fit.
enum class ChatType : unsigned char { Chat = 0, Notice = 1 };

}  // namespace

// The specialisations stand outside the unnamed namespace because C++ requires them in a scope
// that encloses the primary template, and they must come before the first use.
template <>
struct EnumNames<eItemStandIn> {
    static constexpr EnumName<eItemStandIn> values[] = {{"None", eItemStandIn::None},
                                                 {"Gold", eItemStandIn::Gold},
                                                 {"Diamond", eItemStandIn::Diamond},
                                                 {"SymbolTicket", eItemStandIn::SymbolTicket},
                                                 {"WeaponStone", eItemStandIn::WeaponStone}};
};
template <>
struct EnumNames<eSkill> {
    static constexpr EnumName<eSkill> values[] = {{"None", eSkill::None}, {"Attack", eSkill::Attack}};
};
template <>
struct EnumNames<eMonster> {
    static constexpr EnumName<eMonster> values[] = {{"Spider", eMonster::Spider}, {"Slime", eMonster::Slime}};
};
template <>
struct EnumNames<ChatType> {
    static constexpr EnumName<ChatType> values[] = {{"Chat", ChatType::Chat}, {"Notice", ChatType::Notice}};
};

namespace {

class VoUtilEnumTest : public engine::testing::WorldTest {};

TEST_F(VoUtilEnumTest, NamesParseExactlyAfterSpacesAreRemoved)
{
    // Matching is case-sensitive and only spaces are dropped, so a tab spoils the name. Digits are
    // not read as numbers here: "5" gives 0, not SymbolTicket.
    const struct {
        const char* text;
        int item;
        int skill;
        int monster;
    } cases[] = {
        {"Gold", 1, 0, 0},
        {"gold", 0, 0, 0},
        {"Weapon Stone", 14, 0, 0},
        {" WeaponStone ", 14, 0, 0},
        {"Weapon\tStone", 0, 0, 0},
        {"5", 0, 0, 0},
        {"", 0, 0, 0},
        {"Attack", 0, 101, 0},
        {"Sli me", 0, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(VoUtil::StringToEnum<eItemStandIn>(c.text)), c.item) << c.text;
        // For "Gold" this expects 0, a value eSkill does not name, rather than None at 100.
        EXPECT_EQ(static_cast<int>(VoUtil::StringToEnum<eSkill>(c.text)), c.skill) << c.text;
        EXPECT_EQ(static_cast<int>(VoUtil::StringToEnum<eMonster>(c.text)), c.monster) << c.text;
        EXPECT_EQ(VoUtil::CheerSoundStringToEnum<eItemStandIn>(c.text), VoUtil::StringToEnum<eItemStandIn>(c.text)) << c.text;
    }
    EXPECT_EQ(VoUtil::StringToEnum<ChatType>("Notice"), ChatType::Notice);
    EXPECT_EQ(VoUtil::StringToEnum<ChatType>("Whisper"), ChatType::Chat);
    // The warning for an undefined name is silent.
    EXPECT_TRUE(logLines(engine::LogKind::Warning).empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(VoUtilEnumTest, FormatStringToEnumParsesTheBuiltText)
{
    EXPECT_EQ(VoUtil::FormatStringToEnum<eSkill>("Attack"), eSkill::Attack);
    EXPECT_EQ(VoUtil::FormatStringToEnum<eItemStandIn>("{0}{1}", "Weapon", "Stone"), eItemStandIn::WeaponStone);
}

TEST_F(VoUtilEnumTest, TheStrictFormLogsUndefinedNamesAndAcceptsNumbers)
{
    EXPECT_EQ(VoUtil::StringToEnum<eItemStandIn>("Gold", "table"), eItemStandIn::Gold);
    EXPECT_TRUE(errorLines().empty());

    // A number without a name is still returned, but it is logged as undefined first.
    EXPECT_EQ(static_cast<int>(VoUtil::StringToEnum<eItemStandIn>("7 ", "table")), 7);
    EXPECT_EQ(static_cast<int>(VoUtil::StringToEnum<eItemStandIn>("-3", "table")), -3);
    EXPECT_THROW(VoUtil::StringToEnum<eItemStandIn>("Weapon\tStone", "table"), std::invalid_argument);
    EXPECT_THROW(VoUtil::StringToEnum<eItemStandIn>("", "table"), std::invalid_argument);
    // Cast to an unsigned char, 300 would wrap to 44 and -1 to 255; both must throw instead.
    EXPECT_THROW(VoUtil::StringToEnum<ChatType>("300", "chat"), std::invalid_argument);
    EXPECT_THROW(VoUtil::StringToEnum<ChatType>("-1", "chat"), std::invalid_argument);

    // Each of the six calls since the last check logs one line, including those that throw. "7 "
    // is logged without its space, so the text is cleaned before it is reported.
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "table(Enum:7)");
    EXPECT_EQ(errors[2], "table(Enum:Weapon\tStone)");
    EXPECT_EQ(errors[3], "table(Enum:)");
}

TEST_F(VoUtilEnumTest, ErrorReturnLogsAndHandsTheValueBack)
{
    EXPECT_EQ(VoUtil::ErrorReturn(eItemStandIn::Diamond, "missing {0}", "row"), eItemStandIn::Diamond);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"missing row"});
}

TEST_F(VoUtilEnumTest, ForeachToEnumVisitsValuesInAscendingOrder)
{
    // The gaps between 2, 5 and 14 are skipped: values come from the table, not from counting.
    std::vector<int> seen;
    VoUtil::ForeachToEnum<eItemStandIn>([&](eItemStandIn v) { seen.push_back(static_cast<int>(v)); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 5, 14}));
}

}  // namespace
