// Texts by key in the system language.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/Table_Localization.h"

namespace {

using datatest::TableText;

// Looks up texts by key while the device language changes, and checks what appears when a key or a
// cell is absent. The fixture loads two keys, one of them without an English text; the tests then
// switch the language on the world's device and ask the same table again. The last test goes
// through MyLocalization, which puts the text into a label when it starts.
class Table_LocalizationTest : public datatest::DataTest {
protected:
    Table_LocalizationTest()
    {
        table_ = &LoadTable<Table_Localization>(
            TableText("table_localization", R"({"Key":"Join","Korean":"가입","English":"Join us"},)"
                                            R"({"Key":"Half","Korean":"반쪽"})"),
            "Table_Localization");
    }

    Table_Localization* table_ = nullptr;
};

// Korean gets the Korean column and every other language tried here gets English. The list ends
// with Korean again, so an answer remembered from an earlier call would show.
TEST_F(Table_LocalizationTest, LanguageIsAskedOnEveryCall)
{
    struct Case {
        engine::SystemLanguage language;
        const char* text;
    };
    const Case cases[] = {{engine::SystemLanguage::Korean, "가입"},
                          {engine::SystemLanguage::English, "Join us"},
                          {engine::SystemLanguage::Japanese, "Join us"},
                          {engine::SystemLanguage::Unknown, "Join us"},
                          {engine::SystemLanguage::Korean, "가입"}};
    for (const Case& c : cases) {
        world().device().setSystemLanguage(c.language);
        EXPECT_EQ(table_->Get_String("Join"), c.text);
    }
}

// An unknown key comes back with a Korean note behind it that the key is missing, and an empty key
// gives the note alone. "Half" is known, so its missing English cell yields an empty text instead.
// That gap is reported once, however often the key is asked.
TEST_F(Table_LocalizationTest, MissingKeysAndCells)
{
    EXPECT_EQ(table_->Get_String("Nothing"), "Nothing키 없다.");
    EXPECT_EQ(table_->Get_String(""), "키 없다.");
    EXPECT_EQ(table_->Get_String("Half"), "");
    world().device().setSystemLanguage(engine::SystemLanguage::Korean);
    EXPECT_EQ(table_->Get_String("Half"), "반쪽");
    ASSERT_EQ(KeyCheckLines().size(), 1u);
    EXPECT_EQ(KeyCheckLines()[0], "Table_Localization 파일에는 English 가 없습니다. 확인 바랍니다.");
}

TEST_F(Table_LocalizationTest, RepeatedKeyStopsTheLoad)
{
    // Drops what the fixture's own load logged, so the count below covers the second load only.
    clearLog();
    const Table_Localization& table = LoadTable<Table_Localization>(
        TableText("table_localization", R"({"Key":"A","Korean":"1","English":"1"},{"Key":"A","Korean":"2","English":"2"},)"
                                        R"({"Key":"B","Korean":"3","English":"3"})"),
        "Table_Localization");
    // The first "A" wins and the repeat ends the load, so "B" behind it is unknown.
    EXPECT_EQ(table.Get_String("A"), "1");
    EXPECT_EQ(table.Get_String("B"), "B키 없다.");
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace

#include "data/MyLocalization.h"
#include "engine/ui/Label.h"

namespace {

TEST_F(Table_LocalizationTest, LabelShowsItsKeysTextWhenItStarts)
{
    world().device().setSystemLanguage(engine::SystemLanguage::Korean);
    engine::SceneObject& known = world().createObject("Known");
    engine::ui::Label& knownLabel = known.addComponent<engine::ui::Label>();
    known.addComponent<MyLocalization>("Join");
    engine::SceneObject& missing = world().createObject("Missing");
    engine::ui::Label& missingLabel = missing.addComponent<engine::ui::Label>();
    missing.addComponent<MyLocalization>("NoSuchKey");
    // The texts are filled in when the components start, so a frame has to pass before the labels
    // are read.
    stepFrames(1);
    EXPECT_EQ(knownLabel.text(), "가입");
    EXPECT_EQ(missingLabel.text(), "NoSuchKey키 없다.");
    // Read once: a later language change does not redraw it.
    world().device().setSystemLanguage(engine::SystemLanguage::English);
    stepFrames(1);
    EXPECT_EQ(knownLabel.text(), "가입");
}

}  // namespace
