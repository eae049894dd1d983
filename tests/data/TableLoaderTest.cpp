// The common load procedure of the design tables, the column check and the cell conversions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/TableBase_Json.h"
#include "data/TableCell.h"
#include "data/TableRowReader.h"
#include "data/Table_Item.h"
#include "data/Table_Player.h"
#include "data/eItem.h"

namespace {

using datatest::TableText;

// Feeds small JSON texts through the shared table loader and checks which rows survive, what is
// logged and how single cells convert. A text goes into a ProbeTable, whose Awake hands LoadRows a
// callback that reads one ProbeRow at a time; two tests on Table_Item cover keyed storage, and the
// TableCell tests call the conversions directly. Two kinds of trouble are kept apart: a missing
// column or an undefined enumeration name leaves a default and the load goes on, while a cell that
// cannot be converted or a repeated key ends it. Log counts are part of the expected result, so
// loops clear the log before each case.
struct ProbeRow {
    int Id = 0;
    std::string Name;
    eItem Kind = eItem::None;
    float Ratio = 0.0f;
    std::uint64_t Big = 0;
    bool On = false;
};

// A small list table with one column of every kind; `versioned` picks the version rule.
class ProbeTable : public TableBase_Json {
public:
    ProbeTable(TextAsset json, bool versioned) : TableBase_Json(std::move(json)), versioned_(versioned) {}

    // The row is stored only after its last cell was read, so a row with a failing cell never
    // reaches `rows`, while the rows stored before it remain.
    void Awake() override
    {
        LoadRows("table_probe", versioned_, [this](TableRowReader& row) {
            ProbeRow data;
            row.Read("Id", data.Id);
            row.Read("Name", data.Name);
            row.Read("Kind", data.Kind);
            row.Read("Ratio", data.Ratio);
            row.Read("Big", data.Big);
            row.Read("On", data.On);
            rows.push_back(data);
        });
    }

    std::vector<ProbeRow> rows;

private:
    bool versioned_;
};

class TableLoaderTest : public datatest::DataTest {
protected:
    // Every call makes a new object and table, so no rows carry over between cases. Callers read
    // the rows straight after the return without stepping a frame, which relies on Awake having
    // run by then.
    ProbeTable& Probe(const std::string& text, bool versioned = true)
    {
        return world().createObject("Probe").addComponent<ProbeTable>(TextAsset{"Table_Probe", text}, versioned);
    }
};

// BadCellStopsAtItsRowAndKeepsEarlierRows cuts cells out of this text at the next comma or closing
// brace, so no cell here may contain either character.
const char* const kFullRow = R"({"Id":1,"Name":"a","Kind":"Gold","Ratio":0.5,"Big":7,"On":true})";

// `rows` is the number of rows kept, `errors` counts error lines and `infos` counts plain log
// lines.
struct LoadCase {
    const char* what;
    std::string text;
    bool versioned;
    std::size_t rows;
    std::size_t errors;
    std::size_t infos;
};

// A wrong version number is only worth a plain log line, but a version that is missing or written
// as text is an error for a versioned table; an unversioned table looks at neither. In the case
// with the stray 5, the row before it is kept and the valid row after it is not read.
TEST_F(TableLoaderTest, LoadCases)
{
    const std::string row = kFullRow;
    const std::vector<LoadCase> cases = {
        {"empty row array", TableText("table_probe", ""), true, 0, 0, 0},
        {"version 2 refused by a versioned table", TableText("table_probe", row, "2"), true, 0, 0, 1},
        {"version 2 read by an unversioned table", TableText("table_probe", row, "2"), false, 1, 0, 0},
        {"no version in a versioned table", R"({"table_probe":[)" + row + "]}", true, 0, 1, 0},
        {"version as text", TableText("table_probe", row, "\"1\""), true, 0, 1, 0},
        {"no version in an unversioned table", R"({"table_probe":[)" + row + "]}", false, 1, 0, 0},
        {"not JSON", "{\"version\":1,", true, 0, 1, 0},
        {"root is an array", "[1,2]", true, 0, 1, 0},
        {"no row array", R"({"version":1,"rows":[]})", true, 0, 1, 0},
        {"row that is not an object stops", TableText("table_probe", row + ",5," + row), true, 1, 1, 0},
        {"unknown keys are silent", TableText("table_probe", R"({"Id":1,"Name":"a","Kind":"Gold","Ratio":1,"Big":1,"On":false,"Extra":3})"), true, 1, 0, 0},
        {"a repeated key inside a row stops the text", TableText("table_probe", R"({"Id":1,"Id":2})"), true, 0, 1, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        const ProbeTable& table = Probe(c.text, c.versioned);
        EXPECT_EQ(table.rows.size(), c.rows);
        EXPECT_EQ(errorLines().size(), c.errors);
        EXPECT_EQ(logLines(engine::LogKind::Log).size(), c.infos);
    }
}

// The expected Korean line says that the file is not of the version in use.
TEST_F(TableLoaderTest, VersionLineIsThePlainLogLine)
{
    Probe(TableText("table_probe", kFullRow, "2"));
    ASSERT_EQ(logLines(engine::LogKind::Log).size(), 1u);
    EXPECT_EQ(logLines(engine::LogKind::Log)[0], "현재 사용되는 파일버전이 아닙니다. 확인 바람");
}

// Instance() points at the table even though its only row was refused, so a non-null instance does
// not mean there is data, and look-ups have to be checked for null.
TEST_F(TableLoaderTest, RealTableWithVersionTwoIsEmptyButSet)
{
    const Table_Player& table = LoadTable<Table_Player>(TableText("table_player", R"({"Player":1})", "2"), "Table_Player");
    EXPECT_EQ(Table_Player::Instance(), &table);
    EXPECT_TRUE(table.list_PlayerData.empty());
    EXPECT_EQ(table.Get_PlayerData(1), nullptr);
}

// Each of the ten rows lacks Name and reports it separately, without merging equal lines. The rows
// are still stored, and the columns after the gap are read as usual. The line names the table by
// its asset name, Table_Probe, not by the JSON key.
TEST_F(TableLoaderTest, MissingColumnGivesOneLinePerRowAndTheDefault)
{
    std::string rows;
    for (int i = 0; i < 10; ++i) {
        rows += std::string(i > 0 ? "," : "") + R"({"Id":)" + std::to_string(i) + R"(,"Kind":"Gold","Ratio":1,"Big":1,"On":true})";
    }
    const ProbeTable& table = Probe(TableText("table_probe", rows));
    ASSERT_EQ(table.rows.size(), 10u);
    const std::vector<std::string> lines = KeyCheckLines();
    ASSERT_EQ(lines.size(), 10u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "Table_Probe 파일에는 Name 가 없습니다. 확인 바랍니다.");
    }
    for (const ProbeRow& row : table.rows) {
        EXPECT_EQ(row.Name, "");
    }
    EXPECT_EQ(table.rows[9].Id, 9);
}

// Each cell has the wrong form for its column: a fraction or an overflow for an int, a negative
// number for an unsigned value, a decimal comma, a 1 for a flag, or null, an array or an object
// where a plain value belongs.
TEST_F(TableLoaderTest, BadCellStopsAtItsRowAndKeepsEarlierRows)
{
    struct BadCell {
        const char* column;
        const char* cell;
    };
    const std::vector<BadCell> cells = {
        {"Id", "\"\""},      {"Id", "5.0"},          {"Id", "\"5.5\""},      {"Id", "99999999999"},
        {"Big", "-1"},       {"Ratio", "\"1,5\""},   {"Ratio", "\"abc\""},   {"On", "\"yes\""},
        {"On", "1"},         {"Name", "null"},       {"Name", "[1]"},        {"Kind", "{}"},
    };
    for (const BadCell& bad : cells) {
        SCOPED_TRACE(std::string(bad.column) + " = " + bad.cell);
        clearLog();
        std::string broken = kFullRow;
        const std::string key = std::string("\"") + bad.column + "\":";
        // `at` lies just behind the colon and `end` on the next comma or brace. For Ratio, that
        // range covers 0.5, which is swapped for the bad cell while the rest of the row stays
        // intact.
        const std::size_t at = broken.find(key) + key.size();
        const std::size_t end = broken.find_first_of(",}", at);
        broken.replace(at, end - at, bad.cell);
        // The broken row sits between two good ones: one surviving row shows both that the earlier
        // row is kept and that the later one is never reached.
        const ProbeTable& table = Probe(TableText("table_probe", std::string(kFullRow) + "," + broken + "," + kFullRow));
        EXPECT_EQ(table.rows.size(), 1u);
        ASSERT_EQ(errorLines().size(), 1u);
        // Elements count from 0, so the second row is element 1.
        EXPECT_NE(errorLines()[0].find("element 1"), std::string::npos) << errorLines()[0];
        EXPECT_FALSE(table.loadedToEnd());
    }
}

// Quoted and bare cells must give the same values. Big is the largest 64-bit value, which a detour
// through double could not hold exactly, and "TRUE" shows that letter case does not matter for
// flags.
TEST_F(TableLoaderTest, NumberAndTextCellsReadAlike)
{
    const ProbeTable& table = Probe(TableText(
        "table_probe", R"({"Id":5,"Name":5,"Kind":"Gold","Ratio":0.25,"Big":18446744073709551615,"On":true},)"
                       R"({"Id":"5","Name":"5","Kind":"Gold","Ratio":"0.25","Big":"18446744073709551615","On":"TRUE"})"));
    ASSERT_EQ(table.rows.size(), 2u);
    for (const ProbeRow& row : table.rows) {
        EXPECT_EQ(row.Id, 5);
        EXPECT_EQ(row.Name, "5");
        EXPECT_EQ(row.Ratio, 0.25f);
        EXPECT_EQ(row.Big, UINT64_MAX);
        EXPECT_TRUE(row.On);
    }
    EXPECT_TRUE(errorLines().empty());
}

// Spaces are dropped inside the name as well as around it, so " Weapon Stone " matches
// WeaponStone. A tab is not dropped, letter case counts, and the number 5 is not taken as an
// enumeration value, so the other three rows read as None.
TEST_F(TableLoaderTest, EnumerationNamesLoseTheirBlanksAndUnknownNamesReadAsZero)
{
    const ProbeTable& table = Probe(TableText(
        "table_probe", R"({"Id":1,"Name":"","Kind":" Weapon Stone ","Ratio":1,"Big":1,"On":false},)"
                       R"({"Id":2,"Name":"","Kind":"weaponstone","Ratio":1,"Big":1,"On":false},)"
                       R"({"Id":3,"Name":"","Kind":"Weapon\tStone","Ratio":1,"Big":1,"On":false},)"
                       R"({"Id":4,"Name":"","Kind":5,"Ratio":1,"Big":1,"On":false})"));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].Kind, eItem::WeaponStone);
    EXPECT_EQ(table.rows[1].Kind, eItem::None);
    EXPECT_EQ(table.rows[2].Kind, eItem::None);
    EXPECT_EQ(table.rows[3].Kind, eItem::None);
    // Undefined names are no failure: no line, but they are noted for the data checks.
    EXPECT_TRUE(errorLines().empty());
    // Rows are numbered from 0 here too, so the first noted cell, in the second row, has row 1.
    ASSERT_EQ(table.unknownEnumCells().size(), 3u);
    EXPECT_EQ(table.unknownEnumCells()[0].row, 1u);
    EXPECT_EQ(table.unknownEnumCells()[0].column, "Kind");
    EXPECT_EQ(table.unknownEnumCells()[0].text, "weaponstone");
}

// "Weap on" loses its space and becomes a second Weapon. The first entry keeps its place, Symbol
// stays, and the Hero row behind the repeat is never read.
TEST_F(TableLoaderTest, RepeatedDictionaryKeyStopsTheLoad)
{
    const Table_Item& table = LoadTable<Table_Item>(
        TableText("table_item", R"({"Index":1,"ItemType":"Weapon","ItemName":"a","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0},)"
                                R"({"Index":2,"ItemType":"Symbol","ItemName":"b","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0},)"
                                R"({"Index":3,"ItemType":"Weap on","ItemName":"c","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0},)"
                                R"({"Index":4,"ItemType":"Hero","ItemName":"d","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0})"),
        "Table_Item");
    EXPECT_EQ(table.list_allFileData.Count(), 2u);
    ASSERT_NE(table.list_allFileData.Find(eItem::Weapon), nullptr);
    EXPECT_EQ(table.list_allFileData.Find(eItem::Weapon)->ItemName, "a");
    EXPECT_EQ(table.list_allFileData.Find(eItem::Hero), nullptr);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("repeats"), std::string::npos);
}

// Both unknown names turn into None, which is a key like any other. The first row takes it and the
// second counts as a repeat, so such a table can hold at most one row of undefined kind.
TEST_F(TableLoaderTest, ItemRowsWithUndefinedKindsCollideUnderNone)
{
    const Table_Item& table = LoadTable<Table_Item>(
        TableText("table_item", R"({"Index":1,"ItemType":"Nothing","ItemName":"a","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0},)"
                                R"({"Index":2,"ItemType":"AlsoNothing","ItemName":"b","ItemDescription":"","ItemIcon":"","Backpan":"","ItemMin":0,"ItemMax":0})"),
        "Table_Item");
    ASSERT_EQ(table.list_allFileData.Count(), 1u);
    EXPECT_EQ(table.list_allFileData.Find(eItem::None)->ItemName, "a");
    EXPECT_EQ(errorLines().size(), 1u);
}

// An empty optional means that the conversion refuses the text.
struct CellCase {
    const char* text;
    std::optional<int> asInt;
    std::optional<double> asDouble;
};

// Blanks around the text and a leading plus are accepted. The integer conversion wants a
// whole-number spelling, so "5.0" and "1e3" fail there though their values are whole, and
// 2147483648 is one above the int range. Infinity, NaN and thousands separators are refused by
// both.
TEST(TableCellTest, IntegerAndNumberTexts)
{
    const std::vector<CellCase> cases = {
        {"5", 5, 5.0},           {" -12 ", -12, -12.0},   {"+7", 7, 7.0},        {"5.0", std::nullopt, 5.0},
        {"1e3", std::nullopt, 1000.0}, {"", std::nullopt, std::nullopt}, {"abc", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0}, {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt}, {"1,000", std::nullopt, std::nullopt}, {".5", std::nullopt, 0.5},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TableCell::ToInt32(c.text), c.asInt);
        EXPECT_EQ(TableCell::ToDouble(c.text), c.asDouble);
    }
}

TEST(TableCellTest, FloatsRoundOnceFromText)
{
    // Through double first, "0.1000000015" would give a different float for some texts; the direct
    // conversion is what the reference values assume.
    EXPECT_EQ(TableCell::ToFloat("1.05"), 1.05f);
    EXPECT_EQ(TableCell::ToFloat("0.1"), 0.1f);
    // 3.4e39 lies above the largest float, about 3.4e38, and is refused instead of becoming
    // infinity.
    EXPECT_EQ(TableCell::ToFloat("3.4e39"), std::nullopt);
}

// Flags accept only the words, in any letter case and with outer blanks; "1" is refused. A vector
// needs exactly its number of parts, blanks around a part are allowed, and an empty part as in
// "1,,2" is an error even though the commas add up to three parts.
TEST(TableCellTest, FlagsAndVectors)
{
    EXPECT_EQ(TableCell::ToBool("tRuE"), true);
    EXPECT_EQ(TableCell::ToBool(" False "), false);
    EXPECT_EQ(TableCell::ToBool("1"), std::nullopt);
    const std::optional<engine::Vector3> v = TableCell::ToVector3("1, 2.5,-3");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->x, 1.0f);
    EXPECT_EQ(v->y, 2.5f);
    EXPECT_EQ(v->z, -3.0f);
    EXPECT_EQ(TableCell::ToVector3("1,2"), std::nullopt);
    EXPECT_EQ(TableCell::ToVector3("1,,2"), std::nullopt);
    EXPECT_TRUE(TableCell::ToVector4("0.3,0.4,0.4,0.4"));
    EXPECT_FALSE(TableCell::ToVector4("0.3,0.4,0.4"));
}

}  // namespace
