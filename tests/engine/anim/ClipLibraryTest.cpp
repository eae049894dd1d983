// Clip records from clip files under assets/clips/.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::ClipLibrary;

// Drives JSON clip files through ClipLibrary and ClipPlayer. The constructor makes a temporary
// folder the world's assets folder, so each test writes its files first and then loads them by
// name, through a player or straight from the library. Good files are checked by the records and
// poses they lead to, damaged ones by the reason given and the error lines logged. The folder
// lives as long as the fixture, so files can be read at any point of a test.
class ClipLibraryTest : public engine::testing::WorldTest {
protected:
    ClipLibraryTest()
    {
        std::filesystem::create_directories(assets.path() / "clips");
        world().resources().setAssetsFolder(assets.path());
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on to load it.
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(assets.path() / "clips" / (name + ".json")) << text;
    }

    engine::testing::TempFolder assets;
};

TEST_F(ClipLibraryTest, ModelClipsFillAPlayerWithTheirDefault)
{
    write("Goblin", R"({"default": "Idle", "clips": [
        {"name": "Idle", "length": 1.2, "wrap": "Loop"},
        {"name": "Attck", "length": 0.8, "events": [{"time": 0.5, "method": "Hit"}, {"time": 0.2, "method": "Aim", "arg": "bow"}]}
    ]})");
    auto& player = world().createObject("Goblin").addComponent<engine::ClipPlayer>();
    EXPECT_EQ(player.addModelClips("Goblin"), 2);
    EXPECT_EQ(player.defaultClip(), "Idle");
    EXPECT_EQ(player.wrapMode("Idle"), engine::WrapMode::Loop);
    // The file gives "Attck" no wrap entry, so this checks the default.
    EXPECT_EQ(player.wrapMode("Attck"), engine::WrapMode::Once);
    const engine::AnimationClip* attack = player.getClip("Attck");
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].method, "Aim");  // sorted by time
    EXPECT_EQ(std::get<std::string>(attack->events[0].argument), "bow");
    // Read once per world: a second model of the same kind shares the records.
    EXPECT_EQ(ClipLibrary::LoadModel(world(), "Goblin"), ClipLibrary::LoadModel(world(), "Goblin"));
}

TEST_F(ClipLibraryTest, RejectsDamagedFilesWithOneErrorLine)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule, and its reason is a word that the message must contain. The third
    // puts an event at 2 s into a clip of 1 s, hence "outside".
    const Case cases[] = {
        {R"({"clips": [{"name": "A"}]})", "length"},
        {R"({"clips": [{"name": "A", "length": 1, "wrap": "Forever"}]})", "wrap"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 2, "method": "X"}]}]})", "outside"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 0.5}]}]})", "method"},
        {R"({"clip": []})", "clips"},
        {R"(not json)", "JSON"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ClipLibrary::Parse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    write("Broken", cases[0].text);
    auto& player = world().createObject("Broken").addComponent<engine::ClipPlayer>();
    // A file that fails to load gives -1, which a caller can tell from a count of clips added.
    EXPECT_EQ(player.addModelClips("Broken"), -1);
    EXPECT_EQ(player.addModelClips("Missing"), -1);
    // One line for the damaged file and one for the absent one. The Parse calls above report
    // through their string and add no line.
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(ClipLibraryTest, RegistersARecordFamilyAndCodeRecordsWin)
{
    write("PC_Animation", R"({"clips": [{"name": "Agro", "length": 1}, {"name": "IceSpike", "length": 2}]})");
    // Added before the first lookup, under the name the file also uses. A length of 5 rather than
    // the file's 1 shows that loading the file does not replace it.
    world().resources().addRecord<engine::AnimationClip>(
        "PC/Animation/Agro", engine::AnimationClip::Make("Agro", 5.0f, engine::WrapMode::Once));
    EXPECT_FLOAT_EQ(ClipLibrary::FindRuntimeClip(world(), "Agro")->length, 5.0f);
    EXPECT_FLOAT_EQ(ClipLibrary::FindRuntimeClip(world(), "IceSpike")->length, 2.0f);
    EXPECT_EQ(ClipLibrary::FindRuntimeClip(world(), "Nothing"), nullptr);
    EXPECT_EQ(ClipLibrary::RegisterRecords(world(), "clips/PC_Animation", "Other/"), 2);
    EXPECT_NE(world().resources().findRecord<engine::AnimationClip>("Other/IceSpike"), nullptr);
}

TEST_F(ClipLibraryTest, CurvesDriveTheTransformOfAChild)
{
    write("Chest", R"({"clips": [{"name": "Open", "length": 1, "curves": [
        {"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0, 0, 0], [1, 90, 0, 0]]},
        {"property": "localScale.y", "keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}]}]})");
    auto& chest = world().createObject("Chest");
    auto& lid = world().createObject("Lid", &chest);
    auto& player = chest.addComponent<engine::ClipPlayer>();
    ASSERT_EQ(player.addModelClips("Chest"), 1);
    player.play("Open");
    // 90 frames are 1.5 s, past the end of the 1 s clip, so both values must rest at their last
    // keys. The curve with a path moves the child, the one without moves the player's own object.
    stepFrames(90);
    EXPECT_NEAR(lid.transform().localEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_NEAR(chest.transform().localScale().y, 2.0f, 1e-5f);
}

}  // namespace
