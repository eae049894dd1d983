// Scene and model files: parsing with file and line in every error, building, blocks and their claimers.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

using engine::SceneBlockInput;
using engine::SceneFile;
using engine::SceneObject;
using engine::Vector3;

namespace {

// A block only these tests claim: a number, a text and a reference, kept on a component.
class Marker : public engine::Component {
public:
    float weight = 0.0f;
    std::string label;
    SceneObject* target = nullptr;
};

// Fills the Marker from its block, reusing one that is already on the object. The present values
// serve as fallbacks, so a member the block leaves out keeps its value: a template with weight 1
// and label "crate" that meets a block with weight 7 ends with 7 and "crate".
bool readMarker(SceneObject& object, const SceneBlockInput& input)
{
    Marker* marker = object.getComponent<Marker>();
    if (marker == nullptr) {
        marker = &object.addComponent<Marker>();
    }
    marker->weight = input.number("weight", marker->weight);
    marker->label = input.text("label", marker->label);
    // The reference is touched only when the block names it; otherwise a block without "target"
    // would have to overwrite the one set by the template.
    if (input.find("target") != nullptr) {
        marker->target = input.object("target");
    }
    return true;
}

// Constructed with the other globals of this program, so the block name is claimed before a test
// runs.
const engine::SceneBlockRegistration markerBlock("TestMarker", &readMarker);

class SceneFileTest : public engine::testing::WorldTest {
protected:
    // The files of each test live under this folder, and their paths are given relative to it.
    // That is why the expected errors begin with "scenes/" or "models/" and not with a temporary
    // path.
    SceneFileTest() { world().resources().setAssetsFolder(assets_.path()); }

    void put(const std::string& relative, const std::string& text)
    {
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the text can be read back at once.
        std::ofstream(path) << text;
    }

    engine::testing::TempFolder assets_;
};

// "Hidden" refers to its sibling by the full path from the root object, so building it needs both
// objects in place before the reference is looked up.
const char* const kRoad = R"({"version": 1, "objects": [
  {"name": "Road", "tag": "Ground", "position": [1, 2, 3], "children": [
    {"name": "Start_01", "position": [0, 0, 5], "components": {"TestMarker": {"weight": 2.5, "label": "first"}}},
    {"name": "Hidden", "active": false, "components": {"TestMarker": {"target": "Road/Start_01"}}}
  ]}
]})";

TEST_F(SceneFileTest, BuildsObjectsWithPlacementBlocksReferencesAndActivation)
{
    put("scenes/Road.json", kRoad);
    ASSERT_TRUE(SceneFile::RegisterScene(world(), "Road", "scenes/Road.json"));
    ASSERT_TRUE(world().loadScene("Road"));

    SceneObject* road = world().find("Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->tag(), "Ground");
    SceneObject* start = world().find("Road/Start_01");
    ASSERT_NE(start, nullptr);
    // The file gives a place relative to the parent: (1, 2, 3) plus (0, 0, 5) makes (1, 2, 8) in
    // the world.
    EXPECT_EQ(start->transform().position(), (Vector3{1, 2, 8}));
    EXPECT_FLOAT_EQ(start->getComponent<Marker>()->weight, 2.5f);
    EXPECT_EQ(start->getComponent<Marker>()->label, "first");

    SceneObject& hidden = road->transform().find("Hidden")->gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    // The block of an object that starts inactive is read like the others, and its reference leads
    // to the very object found above.
    EXPECT_EQ(hidden.getComponent<Marker>()->target, start);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneFileTest, ALoadAfterCodeChangedTheSceneGivesTheFilesState)
{
    put("scenes/Road.json", kRoad);
    ASSERT_TRUE(SceneFile::RegisterScene(world(), "Road", "scenes/Road.json"));
    world().loadScene("Road");
    SceneObject* start = world().find("Road/Start_01");
    // Three kinds of change are made: a placement, a component value and an added child. The
    // second load must undo them all, so it may not reuse the altered objects.
    start->transform().setLocalPosition({9, 9, 9});
    start->getComponent<Marker>()->label = "changed";
    world().createObject("Extra", start);

    world().loadScene("Road");

    // The object has to be looked up again, because the earlier pointer belongs to the scene that
    // the second load replaced.
    start = world().find("Road/Start_01");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().localPosition(), (Vector3{0, 0, 5}));
    EXPECT_EQ(start->getComponent<Marker>()->label, "first");
    EXPECT_EQ(start->transform().childCount(), 0);
}

TEST_F(SceneFileTest, DamagedFilesAreErrorsNamingFileAndLine)
{
    struct Case {
        const char* text;
        const char* expected;  // the start of the error text
    };
    const Case cases[] = {
        {"{\"version\": 1,\n \"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Bad.json: parse error at line 3, column 16"},
        {"{\"version\": 1, \"objects\": [\n {\"name\": \"A\",\n  \"position\": [1, 2]}]}", "scenes/Bad.json:3: \"position\" must be [x, y, z]"},
        {"{\"version\": 1, \"objects\": [\n {\"name\": \"A\",\n\n  \"colour\": 1}]}", "scenes/Bad.json:4: unknown member \"colour\""},
        {"{\"version\": 2,\n \"objects\": []}", "scenes/Bad.json:1: \"version\" must be 1"},
        {"{\"version\": 1, \"objects\": [],\n \"model\": {}}", "scenes/Bad.json:1: a file holds either"},
        {"{\"version\": 1, \"objects\": [\n {\"components\": {\n  \"TestMarker\": 3}}]}", "scenes/Bad.json:3: block \"TestMarker\" must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SceneFile::Parse(c.text, "scenes/Bad.json", &error), nullptr) << c.text;
        // A search with rfind from position 0 can match only at the very start, so this is a
        // prefix test and leaves the rest of the message free.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST_F(SceneFileTest, AMissingOrDamagedSceneIsNotRegisteredAndTheLoadedSceneStays)
{
    put("scenes/Road.json", kRoad);
    put("scenes/Broken.json", "{\"version\": 1, \"objects\": [\n {\"name\": 5}]}");
    ASSERT_TRUE(SceneFile::RegisterScene(world(), "Road", "scenes/Road.json"));
    world().loadScene("Road");

    EXPECT_FALSE(SceneFile::RegisterScene(world(), "Broken", "scenes/Broken.json"));
    EXPECT_FALSE(SceneFile::RegisterScene(world(), "Gone", "scenes/Gone.json"));
    // A refused registration leaves the name unknown, so there is no operation to wait for. The
    // frames stepped next would let a load that was queued after all do its damage before the
    // check.
    EXPECT_EQ(world().loadSceneAsync("Broken"), nullptr);
    stepFrames(2);

    EXPECT_NE(world().find("Road/Start_01"), nullptr);
    const auto errors = errorLines();
    // Asking for the unregistered scene may add lines of its own, so only the first two are fixed,
    // in the order of the two registrations.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0], "scenes/Broken.json:2: \"name\" must be a text");
    EXPECT_EQ(errors[1], "scenes/Gone.json: scene file not found");
}

TEST_F(SceneFileTest, ModelsBecomeTemplatesAndACopyInASceneOverridesWhatItNames)
{
    // The model gives no name of its own, and the copy is later found as "Crate", after its file.
    // Its target "Lid" is a path within the model.
    put("models/Props/Crate.json", R"({"version": 1, "model": {"tag": "Crate", "scale": [2, 2, 2],
      "components": {"TestMarker": {"weight": 1, "label": "crate", "target": "Lid"}},
      "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
    // The first copy names a position and a weight, the second only a name. Everything else on
    // them has to come from the model.
    put("scenes/Yard.json", R"({"version": 1, "objects": [
      {"template": "Props/Crate", "position": [4, 0, 0], "components": {"TestMarker": {"weight": 7}}},
      {"template": "Props/Crate", "name": "Second"}]})");
    // Two sound files are present and the result is 0, so the number is not a count of files,
    // unlike the one from RegisterAssetsOnDemand.
    EXPECT_EQ(SceneFile::RegisterAssets(world()), 0);
    ASSERT_TRUE(world().loadScene("Yard"));

    SceneObject* first = world().find("Crate");
    SceneObject* second = world().find("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The scene's block must change the Marker that came with the template, not add a second one
    // beside it.
    EXPECT_EQ(first->getComponents<Marker>().size(), 1u);
    EXPECT_FLOAT_EQ(first->getComponent<Marker>()->weight, 7.0f);
    EXPECT_EQ(first->getComponent<Marker>()->label, "crate");
    // The reference has to lead to the Lid of this copy. Comparing addresses would show one that
    // still led into the template or the other copy.
    EXPECT_EQ(first->getComponent<Marker>()->target, &first->transform().find("Lid")->gameObject());
    EXPECT_EQ(first->transform().position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(second->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(second->tag(), "Crate");
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneFileTest, OnDemandFilesAreReadAtFirstUseAndAFaultIsLoggedThenOnce)
{
    put("models/Props/Crate.json", R"({"version": 1, "model": {"tag": "Crate", "children": [{"name": "Lid"}]}})");
    put("scenes/Yard.json", R"({"version": 1, "objects": [{"template": "Props/Crate", "name": "Box"}]})");
    put("scenes/Broken.json", "{\"version\": 1, \"objects\": [\n {\"name\": 5}]}");
    put("models/Props/Wrong.json", R"({"version": 1, "objects": []})");
    // The result counts all four files, the two faulty ones included, since their contents have
    // not been looked at.
    EXPECT_EQ(SceneFile::RegisterAssetsOnDemand(world()), 4);
    // Nothing is parsed yet: the faults are not known.
    EXPECT_TRUE(errorLines().empty());

    // This load reads the scene and, through it, the model it uses as a template; the two faulty
    // files stay unread, so the log is still empty.
    ASSERT_TRUE(world().loadScene("Yard"));
    SceneObject* box = world().find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag(), "Crate");
    EXPECT_NE(box->transform().find("Lid"), nullptr);
    EXPECT_TRUE(errorLines().empty());

    world().loadScene("Broken");
    // The second load repeats the first on purpose: the expected list holds just one line for this
    // file.
    world().loadScene("Broken");
    // A faulty model still yields an object, so a caller gets something to work with and the fault
    // shows in the log.
    ASSERT_NE(world().instantiate("Props/Wrong"), nullptr);
    EXPECT_EQ(world().find("Box"), nullptr) << "the broken scene loaded in its place, empty";
    const std::vector<std::string> expected = {"scenes/Broken.json:2: \"name\" must be a text",
                                               "models/Props/Wrong.json: a scene file is no model"};
    EXPECT_EQ(errorLines(), expected);
}

TEST_F(SceneFileTest, ContentFaultsAreLoggedWithTheirLineAndTheRestIsBuilt)
{
    // Each object begins on a line of its own, and the block with the bad reference sits one line
    // below the start of "C", so a message with the object's line would differ from the expected
    // one.
    put("scenes/Faulty.json", "{\"version\": 1, \"objects\": [\n"
                              " {\"name\": \"A\", \"layer\": \"NoSuchLayer\"},\n"
                              " {\"name\": \"B\", \"components\": {\"Unclaimed\": {}}},\n"
                              " {\"name\": \"C\", \"components\": {\"Unclaimed\": {},\n"
                              "   \"TestMarker\": {\"target\": \"Nowhere/X\"}}},\n"
                              " {\"name\": \"D\", \"template\": \"No/Such\"}]}");
    ASSERT_TRUE(SceneFile::RegisterScene(world(), "Faulty", "scenes/Faulty.json"));
    world().loadScene("Faulty");

    for (const char* name : {"A", "B", "C", "D"}) {
        EXPECT_NE(world().find(name), nullptr) << name;
    }
    // Neither the unclaimed block before it nor its own unresolved target keeps this component
    // from being added.
    EXPECT_NE(world().find("C")->getComponent<Marker>(), nullptr);
    const std::vector<std::string> expected = {
        "scenes/Faulty.json:2: unknown layer \"NoSuchLayer\"",
        "Resource not found: No/Such",
        "scenes/Faulty.json:6: no template \"No/Such\"",
        "scenes/Faulty.json:3: no component claims the block \"Unclaimed\"; it is left out",
        "scenes/Faulty.json:5: no object at \"Nowhere/X\"",
    };
    EXPECT_EQ(errorLines(), expected);
}

}  // namespace
