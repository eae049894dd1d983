// The shipped content: every scene and model file loads without an error line, every map builds its
// navigation mesh with every start point and monster placement walkable and reachable, boss arenas hold
// the fixed coordinates their bosses fly and strike at, and every template path and clip the tables and
// monster kinds name exists, and every sprite name the tables, scene files and code use has its picture in
// the atlases.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "combat/actions/WeaponActor.h"
#include "combat/actions/WeaponRuntime.h"
#include "combat/monsters/EGA_EffectSound.h"
#include "combat/monsters/EGA_Laser.h"
#include "combat/monsters/LineThrowAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/nav/BakedNavMeshes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/ui/SpriteRenderer2D.h"
#include "engine/ui/UiSystem.h"
#include "data/TableBase.h"
#include "data/eItem.h"
#include "data/VoUtil_Data.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "play/MapInfo.h"
#include "play/PvPMgr.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Returns the rows of a table file: the value of its first top-level key that starts with
// "table_". Without such a key the result is an empty array and the caller's loop does nothing,
// which is why several tests also demand a minimum count. A file that is missing or malformed
// makes the parse throw, which fails the test.
nlohmann::json tableRows(engine::World& world, const std::string& name)
{
    std::ifstream in(world.resources().assetsFolder() / "tables" / (name + ".json"));
    const auto j = nlohmann::json::parse(in);
    for (const auto& [key, value] : j.items()) {
        if (key.rfind("table_", 0) == 0) {
            return value;
        }
    }
    return nlohmann::json::array();
}

/// The text of every .cpp file below `folder`.
std::vector<std::string> sourceTexts(const std::filesystem::path& folder)
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Headers are left out, so calls and names written in a .h file are not seen by the scans
        // built on this.
        if (entry.path().extension() == ".cpp") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            texts.push_back(text.str());
        }
    }
    return texts;
}

// Each entry serves twice: as the scene name that load() opens and as the folder in the template
// path "Map/<name>/MapPrefab". A new map added here is covered by the template, mesh and baking
// tests at once.
const std::vector<std::string> kMaps = {"Chapter_1_1_1", "Chapter_1_1_2", "Chapter_1_1_3", "Chapter_1_1_4",
                                        "Chapter_1_1_5", "TimeAttack_1",  "TimeAttack_2",  "TimeAttack_3",
                                        "TimeAttack_4",  "TimeAttack_5",  "TimeAttack_6",  "GoldAttack", "PvP"};

// Base of the content tests: registers the layers, then the shipped scene and model files, in a
// new world for each test. Tests can then instantiate a template by path or load a scene by name,
// and compare errorLines() with an empty list to catch anything logged on the way.
class ContentTest : public engine::testing::WorldTest {
protected:
    ContentTest()
    {
        GameLayers::Register(world());
        failures_ = engine::SceneFile::RegisterAssets(world());
    }

    engine::NavigationWorld& nav() { return world().system<engine::NavigationWorld>(); }

    /// The kind name of a monster, by its table row.
    std::string kindOf(const MonsterActor& monster)
    {
        // The table is read on the first call and kept for the rest of the test. An ID without a
        // row gives an empty name through operator[], and the model test relies on that to report
        // a monster that names no row.
        if (kinds_.empty()) {
            for (const auto& row : tableRows(world(), "Table_MonsterInfo")) {
                kinds_[row["MonsterTableID"].get<int>()] = row["Name"].get<std::string>();
            }
        }
        return kinds_[monster.MonsterTableID];
    }

    // Kept from the constructor, where no test is running yet that could check it.
    int failures_ = 0;
    std::map<int, std::string> kinds_;
};

TEST_F(ContentTest, EveryFileRegistersAndEveryModelBuildsWithoutAnErrorLine)
{
    EXPECT_EQ(failures_, 0);
    const auto folder = world().resources().assetsFolder() / "models";
    int models = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Turns a file such as models/Monster/Stone/Stone.json into the template path
        // "Monster/Stone/Stone", the form in which the game asks for it.
        std::string path = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        SceneObject* made = world().instantiate(path);
        ASSERT_NE(made, nullptr) << path;
        // The effects below Monster/Effect are no monsters and would fail the checks for a
        // MonsterActor and an "Idle" clip.
        if (path.rfind("Monster/", 0) == 0 && path.rfind("Monster/Effect/", 0) != 0) {
            const MonsterActor* monster = made->getComponent<MonsterActor>();
            ASSERT_NE(monster, nullptr) << path;
            EXPECT_FALSE(kindOf(*monster).empty()) << path << " names no monster row";
            ASSERT_NE(monster->m_trArrowCrateBone.get(), nullptr) << path;
            EXPECT_FALSE(monster->m_AniCurve.empty()) << path;
            EXPECT_TRUE(made->getComponent<engine::ClipPlayer>()->hasClip("Idle")) << path;
        }
        // Removed at once, so the models do not pile up in the world and none of them lives to see
        // a frame.
        world().destroyImmediate(*made);
        ++models;
    }
    // Keeps the test from passing on an empty or misplaced folder, where the loop would check
    // nothing.
    EXPECT_GT(models, 150);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(ContentTest, EveryTemplatePathTheTablesAndKindsNameExists)
{
    std::vector<std::string> paths;
    for (const auto& row : tableRows(world(), "Table_Player")) {
        paths.push_back("PC/Prefaps/" + row["Prefap"].get<std::string>());
    }
    paths.push_back("PC/Prefaps/AngelKnight_Black");
    paths.push_back("PC/Prefaps/Ekard_Evolution");
    for (const auto& row : tableRows(world(), "Table_MonsterInfo")) {
        const std::string summons = row["Summons"].get<std::string>();
        // "None" marks a row that summons nothing. Other values are paths below Monster/.
        if (summons != "None") {
            paths.push_back("Monster/" + summons);
        }
    }
    // The summon lists of the kinds.
    for (const char* p : {"SkeletonWarrior/SkeletonWarrior", "Skeleton/Skeleton", "SkeletonArcher/SkeletonArcher",
                          "SkeletonMage/SkeletonMage", "Zombie_commoner/Zombie_commoner", "Zombie_fatty/zombie_fatty",
                          "Zombie_fatty/zombie_fatty_Disgorge", "Zombie_fatty/zombie_fatty_jump",
                          "Zombie_snapper/zombie_snapper", "Zombie_snapper/zombie_snapper_division",
                          "OneEyedBat/OneEyedBat2", "SkeletonMageBook/skeleton_mage_book",
                          "SkeletonMageBook/skeleton_mage_book_fire", "SkeletonGrunt/skeleton_grunt",
                          "SkeletonGrunt/skeleton_grunt2", "SkeletonGrunt/skeleton_grunt3", "FootMan/FootmanHP",
                          "Healer/Mage_Healer", "HoresMan/Horseman_Lit", "skeleton_swordsman/skeleton_swordsJumpman",
                          "SkeletonProArcher/skeleton_archer", "Effect/ScarecrowProjectile"}) {
        paths.push_back(std::string("Monster/") + p);
    }
    for (const std::string& map : kMaps) {
        paths.push_back("Map/" + map + "/MapPrefab");
    }
    // findTemplate only looks the path up and builds nothing, so one run can report all the
    // missing paths together.
    for (const std::string& path : paths) {
        EXPECT_NE(world().resources().findTemplate(path), nullptr) << path;
    }
}

// The pool's effects, the skill scripts' effects and rains and the monster states' effects are asked for
// without a look-up first: a missing template floods the log on every hit.
TEST_F(ContentTest, EveryEffectTheCombatCodeAsksForByPathHasATemplate)
{
    // Captures the arguments of a call up to the ");" that ends its statement. Line breaks are
    // allowed inside but no semicolon, so a call spread over several lines is still read whole.
    const std::regex call(R"re(\b(?:CreateEffect|Effect|Rain)\(([^;]*);)re");
    const std::regex effect(R"re("(Effect/[^"]+)")re");
    std::set<std::string> asked;
    for (const char* folder : {"combat", "play", "framework"}) {
        for (const std::string& code : sourceTexts(std::filesystem::path(GAME_SOURCE_DIR) / folder)) {
            for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
                const std::string args = (*it)[1];
                // One call can name several effects, for example a choice between "Effect/A" and
                // "Effect/B" by a condition, so each literal among the arguments is collected.
                for (std::sregex_iterator l(args.begin(), args.end(), effect); l != end; ++l) {
                    asked.insert((*l)[1]);
                }
            }
        }
    }
    EXPECT_TRUE(asked.contains("Effect/Hit1"));  // the scan still reads the calls
    for (const std::string& path : asked) {
        EXPECT_NE(world().resources().findTemplate(path), nullptr) << path;
    }
}

// The effects the combat code looks up first are skipped without a template: each shows a world sprite or
// particles.
TEST_F(ContentTest, EveryEffectTheCombatCodeLooksUpFirstHasATemplateThatShowsSomething)
{
    // Sees just look-ups whose path is a literal in the call itself. Paths that reach findTemplate
    // through a variable have to be added by hand below.
    const std::regex lookUp(R"re(findTemplate\("(Effect/[^"]+)"\))re");
    std::set<std::string> looked;
    for (const std::string& code : sourceTexts(std::filesystem::path(GAME_SOURCE_DIR) / "combat")) {
        for (std::sregex_iterator it(code.begin(), code.end(), lookUp), end; it != end; ++it) {
            looked.insert((*it)[1]);
        }
    }
    for (const char* marks : {"Effect/TorchRed_Mob", "Effect/Poison_Mob"}) {  // passed through a helper
        looked.insert(marks);
    }
    EXPECT_TRUE(looked.contains("Effect/Heal"));  // the scan still reads the look-ups
    engine::ui::AtlasLibrary& atlases = world().system<engine::ui::UiSystem>().atlases();
    for (const std::string& path : looked) {
        SceneObject* made = world().instantiate(path);
        ASSERT_NE(made, nullptr) << path;
        const auto sprites = made->getComponentsInChildren<engine::ui::SpriteRenderer2D>();
        // A world sprite is judged by the first one found, whose picture must be in an atlas.
        // Without any sprite the template has to hold at least one particle system.
        if (sprites.empty()) {
            EXPECT_FALSE(made->getComponentsInChildren<engine::ParticleSystem>().empty()) << path << " shows nothing";
        } else {
            EXPECT_NE(atlases.atlasHolding(sprites.front()->spriteName()), nullptr) << path;
        }
        world().destroyImmediate(*made);
    }
}

// A projectile template carries what the projectile reads: the sound child each firing restarts (a clip and
// the effect sound that plays it), the child of its element (only the poison one shown: a firing hides fire
// and ice), and a trail on every kind that flies. A monster kind with a guide set carries one guide laser per
// line of the set, turned by the line's angle, each a drawn line with its beam.
TEST_F(ContentTest, ProjectileTemplatesCarryTheirChildrenAndGuideKindsTheirLasers)
{
    engine::ui::AtlasLibrary& atlases = world().system<engine::ui::UiSystem>().atlases();
    // Covers the 79 values from 0 to 78. Each must have an enum name, which is dereferenced here
    // and also forms the template path. A weapon added above 78 is checked only after this bound
    // is raised.
    for (int value = 0; value <= 78; ++value) {
        const std::string name(*EnumToName(static_cast<eWeapon>(value)));
        SCOPED_TRACE(name);
        SceneObject* made = world().instantiate("Weapon/" + name);
        ASSERT_NE(made, nullptr);
        const WeaponActor* shot = made->getComponent<WeaponActor>();
        ASSERT_NE(shot, nullptr);
        const SceneObject* sound = shot->m_goSound.get();
        ASSERT_NE(sound, nullptr);
        // The sound object has to be a direct child of this very projectile. A reference to an
        // object elsewhere would not move with the shot or disappear with it.
        EXPECT_EQ(sound->transform().parent(), &made->transform());
        ASSERT_NE(sound->getComponent<engine::AudioSource>(), nullptr);
        EXPECT_NE(sound->getComponent<engine::AudioSource>()->clip(), nullptr);
        EXPECT_NE(sound->getComponent<EGA_EffectSound>(), nullptr);

        // Whether a weapon flies is read from the machine the game would make for it: a
        // LineThrowAction or a type derived from it. The machine is a temporary that lives until
        // the end of this statement, long enough for the cast.
        const bool flies = dynamic_cast<LineThrowAction*>(WeaponRuntime::MakeMachine(shot->m_eWeapon).get()) != nullptr;
        EXPECT_EQ(made->getComponent<engine::TrailRenderer>() != nullptr, flies);

        // The element follows from the weapon's name. "Fire", "Flame" and "Poison" count anywhere
        // in it, but "Ice" only at the start. A new weapon with an element must fit this naming or
        // the test expects no child.
        const bool fire = name.find("Fire") != std::string::npos || name.find("Flame") != std::string::npos;
        const bool ice = name.rfind("Ice", 0) == 0;
        const bool poison = name.find("Poison") != std::string::npos;
        const std::pair<const engine::Ref<SceneObject>*, bool> elements[] = {
            {&shot->m_goFire, fire}, {&shot->m_goIce, ice}, {&shot->m_goPoison, poison}};
        for (const auto& [child, carried] : elements) {
            const SceneObject* element = child->get();
            // Checked in both directions: a missing element child fails, and so does a fire child
            // on a weapon whose name has no fire in it.
            EXPECT_EQ(element != nullptr, carried);
            if (element != nullptr) {
                EXPECT_EQ(element->activeSelf(), child == &shot->m_goPoison);
                const auto* sprite = element->getComponent<engine::ui::SpriteRenderer2D>();
                ASSERT_NE(sprite, nullptr);
                EXPECT_NE(atlases.atlasHolding(sprite->spriteName()), nullptr);
            }
        }
        world().destroyImmediate(*made);
    }

    int guided = 0;
    for (const auto& row : tableRows(world(), "Table_MonsterInfo")) {
        const std::string kind = row["Name"].get<std::string>();
        SCOPED_TRACE(kind);
        SceneObject* made = world().instantiate("Monster/" + kind + "/" + kind);
        if (made == nullptr) {
            continue;  // a kind made only through a summon path
        }
        MonsterActor& monster = *made->getComponent<MonsterActor>();
        // The kind is set from the row's name before the angles are asked for, so the guide set
        // belongs to this row even if the template was given another kind. The name must exist in
        // eMonster, since the result is dereferenced.
        monster.m_eMonster = *EnumFromName<eMonster>(kind);
        const std::vector<int> angles = monster.GetThrowLineAngle(eAction::None, true).arr;
        // Stops the test on a mismatch, because the loop below advances the laser iterator once
        // per angle and would run past the end of a shorter list.
        ASSERT_EQ(monster.m_listGuidEffect.size(), angles.size());
        auto laser = monster.m_listGuidEffect.begin();
        for (const int angle : angles) {
            const SceneObject* line = (laser++)->get();
            ASSERT_NE(line, nullptr);
            EXPECT_FALSE(line->activeSelf()) << "hidden like the aiming lines";
            EXPECT_NE(line->getComponent<EGA_Laser>(), nullptr);
            EXPECT_NE(line->getComponent<engine::LineRenderer>(), nullptr);
            // Turns the monster's forward direction about the vertical axis, so an angle of 0
            // expects the laser to point straight ahead. Both directions have length 1, which
            // makes their distance a measure of the error in angle.
            const Vector3 expected = engine::Quaternion::Euler(0.0f, static_cast<float>(angle), 0.0f) * made->transform().forward();
            EXPECT_LT(Vector3::Distance(line->transform().forward(), expected), 1e-4f);
        }
        // Counts kinds, not lines. The minimum after the loop makes sure that some guide sets were
        // really compared, since a kind with no angles and no lasers passes without a look at any
        // line.
        guided += angles.empty() ? 0 : 1;
        world().destroyImmediate(*made);
    }
    EXPECT_GE(guided, 5);
}

TEST_F(ContentTest, EveryClipTheKindsAndHeroesPlayExistsWithItsHitWindowsInside)
{
    // The clips the monster kinds' states play.
    const char* monsterClips[] = {
        "Attack", "Attack01", "Attack02", "Attack03", "Attack1", "Attack2", "Attack3", "Attack4", "Attack5",
        "Attack6", "AttackEnd", "AttackLoop", "AttackNotEvent", "AttackRun", "AttackStart", "Attack_NoEvent",
        "Basic Attack", "BowAttack", "Claw Attack", "Close", "Collapse", "Damage", "Death", "Die", "Flame Attack",
        "Fly", "Fly Attack", "Fly Backward", "Fly Forward", "Fly Glide", "Get Hit", "Got Hit 2", "Idle", "Idle01",
        "Idle02", "Jump", "JumpAttack2", "Land", "MeleeAttack", "Open", "Reassemble", "Roar", "Run", "Scream",
        "ShieldBash", "Skill01", "Skill02", "Sleep", "Spawn", "Spawn1", "Spawn2", "SpellCast", "SpinAttack",
        "SpinEnd", "SpinLoop", "SpinStart", "Summon", "Take Off", "Victory", "Walk"};
    const auto monsters = engine::ClipLibrary::LoadModel(world(), "Monster_Common");
    ASSERT_NE(monsters, nullptr);
    // The pointers belong to `monsters`, which has to stay in scope as long as this map and `all`
    // are used. If two clips shared a name, the later one would replace the earlier.
    std::map<std::string, const engine::AnimationClip*> byName;
    for (const auto& clip : monsters->clips) {
        byName[clip->name] = clip.get();
    }
    std::vector<const engine::AnimationClip*> all;
    for (const char* name : monsterClips) {
        // The name is confirmed first, because operator[] on the next line would add a null clip
        // for an unknown one.
        ASSERT_TRUE(byName.count(name)) << name;
        all.push_back(byName[name]);
    }

    std::vector<std::string> heroClips = {"Die", "Hit1", "Hit2", "Hit3", "LSword_F_Debuff_01", "Priest_F_Buff_01",
                                          "DipShot", "FlyingSword", "Rienna_Skill_01", "Stark_Skill_01",
                                          "Hero_Skill03", "Gaysha_Skill_01", "Philipe_Skill_01"};
    // A weapon row stores just the stem of its clip names. A stem of "LSword" asks for
    // LSword_BattleIdle, LSword_Run, LSword_Attack and LSword_Attack2, so a new stem in the table
    // needs all four clips.
    for (const auto& row : tableRows(world(), "Table_PcWeapon")) {
        for (const char* suffix : {"_BattleIdle", "_Run", "_Attack", "_Attack2"}) {
            heroClips.push_back(row["Ani"].get<std::string>() + suffix);
        }
    }
    for (const std::string& name : heroClips) {
        const auto clip = engine::ClipLibrary::FindRuntimeClip(world(), name);
        ASSERT_NE(clip, nullptr) << name;
        all.push_back(clip.get());
    }
    for (const engine::AnimationClip* clip : all) {
        EXPECT_GT(clip->length, 0.0f) << clip->name;
        for (const auto& event : clip->events) {
            // Events are in seconds from the clip's start. One placed after the clip's length
            // would lie outside what is played.
            EXPECT_GE(event.time, 0.0f) << clip->name;
            EXPECT_LE(event.time, clip->length) << clip->name;
        }
    }

    // Swing windows (normalised clip time) of the kinds and heroes lie inside the clip's hit-volume window.
    struct Window {
        const char* clip;
        float start;
        float end;
        bool hero;
    };
    // Start and end are fractions of the clip's length. Both "Attack" rows mean the same shared
    // clip, so its one hit-volume window has to reach from 0.2 to 0.83. Shortening it to suit one
    // kind would cut into the swing of the other.
    const Window windows[] = {
        {"Attack", 0.568f, 0.83f, false},  // Stone
        {"Attack", 0.2f, 0.3f, false},     // SkeletonWarrior
        {"Attack02", 0.3f, 0.4f, false},   // the factory's default form
        {"LSword_Attack", 0.46f, 0.8f, true},
        {"LSword_Attack2", 0.36f, 0.63f, true},
    };
    for (const Window& w : windows) {
        const engine::AnimationClip* clip =
            w.hero ? engine::ClipLibrary::FindRuntimeClip(world(), w.clip).get() : byName[w.clip];
        ASSERT_NE(clip, nullptr) << w.clip;
        // The first event opens the hit volume and the second closes it, so there must be exactly
        // two before they are indexed. For a clip of 2 s, the first row asks for an opening at
        // 1.136 s or earlier and a closing at 1.66 s or later.
        ASSERT_EQ(clip->events.size(), 2u) << w.clip;
        EXPECT_LE(clip->events[0].time, w.start * clip->length + 1e-4f) << w.clip;
        EXPECT_GE(clip->events[1].time, w.end * clip->length - 1e-4f) << w.clip;
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// What load() found in a map. The start points are copied positions, but the monsters are plain
// pointers into the loaded scene and must not be used after unload().
struct LoadedMap {
    std::vector<Vector3> starts;
    std::vector<std::vector<const MonsterActor*>> groups;
};

// Adds loading and unloading of whole maps and the questions asked of their mesh. The tests load
// one map at a time and unload it before the next, because MapInfo::Instance() and
// findObjectOfType() do not say which map their result comes from.
class MapContentTest : public ContentTest {
protected:
    LoadedMap load(const std::string& name)
    {
        LoadedMap out;
        EXPECT_TRUE(world().loadScene(name, engine::LoadSceneMode::Additive)) << name;
        // The scene gets three frames before its objects are looked up, so what they set up in
        // their first frames is in place.
        stepFrames(3);
        const MapInfo* map = MapInfo::Instance();
        EXPECT_NE(map, nullptr) << name;
        const MonsterInfo* waves = world().findObjectOfType<MonsterInfo>();
        EXPECT_NE(waves, nullptr) << name;
        if (map == nullptr || waves == nullptr) {
            // A map without its MapInfo or waves has already been reported above. The empty result
            // avoids a null pointer here and fails the callers' checks on the start points and
            // groups.
            return out;
        }
        for (const auto& point : map->m_arrStartPoint) {
            out.starts.push_back(point->transform().position());
        }
        // The hierarchy is the data: each child of the MonsterInfo object is one wave, in order,
        // and each child of a wave is one monster. A child without a MonsterActor is stored as
        // null, so that the caller can report it with the map's name.
        for (const engine::Transform* group : waves->transform().children()) {
            std::vector<const MonsterActor*> members;
            for (const engine::Transform* m : group->children()) {
                members.push_back(m->gameObject().getComponent<MonsterActor>());
            }
            out.groups.push_back(members);
        }
        return out;
    }

    void unload(const std::string& name)
    {
        world().unloadSceneAsync(name);
        // The unload is asynchronous. Two frames let it finish, so that the next look-up does not
        // find objects of the old map.
        stepFrames(2);
    }

    /// True when an agent standing on start point 0 can walk to `target`.
    bool reachable(Vector3 from, Vector3 target)
    {
        SceneObject& walker = world().createObject("Walker");
        // Placed before the agent is added, so that the agent starts out on the mesh at `from`. If
        // it finds no mesh there, the answer is false and no path is asked for.
        walker.transform().setPosition(from);
        auto& agent = walker.addComponent<engine::NavAgent>();
        const bool ok = agent.isOnNavMesh() && agent.SetDestination(target);
        world().destroyImmediate(walker);
        return ok;
    }

    bool walkable(Vector3 p)
    {
        Vector3 on;
        // Accepts a point with mesh within 0.6 units, so a placement may float or sink a little.
        // The nearest mesh point itself is not needed.
        return nav().samplePosition(p, 0.6f, on);
    }
};

TEST_F(MapContentTest, EveryMapBuildsItsMeshWithEveryPlacementWalkableAndReachable)
{
    for (const std::string& name : kMaps) {
        const LoadedMap map = load(name);
        const auto* surface = world().findObjectOfType<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr) << name;
        EXPECT_TRUE(surface->built()) << name;
        ASSERT_FALSE(map.starts.empty()) << name;
        // Start points and monster placements go through the same checks, each measured from start
        // point 0. A start point on an island of its own therefore fails as well.
        std::vector<Vector3> points = map.starts;
        for (const auto& group : map.groups) {
            for (const MonsterActor* m : group) {
                ASSERT_NE(m, nullptr) << name << ": a wave group holds an object without a monster";
                // It gets no machine, so it never dies and its wave never ends.
                EXPECT_NE(kindOf(*m), "Spider_Shot") << name << ": a wave holds a Spider_Shot";
                points.push_back(m->transform().position());
            }
        }
        for (const Vector3& p : points) {
            EXPECT_TRUE(walkable(p)) << name << " (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_TRUE(reachable(map.starts[0], p)) << name << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        // Lets the map run for half a second, so that errors logged by its monsters or scripts
        // show in the check of the error lines at the end.
        stepFrames(30);
        unload(name);
        EXPECT_FALSE(nav().hasNavMesh()) << name << ": the mesh stays after its map unloaded";
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// A map changed without baking again would build its mesh on every first load.
TEST_F(MapContentTest, EveryMapsBakedMeshIsTheOneABuildMakes)
{
    const std::filesystem::path baked = world().resources().assetsFolder() / "navmesh";
    for (const std::string& name : kMaps) {
        load(name);
        const auto* surface = world().findObjectOfType<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr) << name;
        engine::NavMeshGeometry geometry;
        // Collects the same input a build uses, with the surface's own masks. The key comes from
        // this geometry and the settings, so after a change to either no baked file answers to it
        // and the read below comes back empty.
        geometry.addColliders(world().system<engine::PhysicsWorld>(), surface->groundMask, surface->obstacleMask);
        const auto key = engine::BakedNavMeshes::keyOf(geometry, surface->settings);
        const auto data = engine::BakedNavMeshes::read(baked, key);
        ASSERT_TRUE(data.has_value()) << name << " has no baked mesh: run scripts/content/bake_navmeshes.sh";
        std::vector<unsigned char> built;
        std::string why;
        ASSERT_TRUE(engine::BuildNavMeshData(geometry, surface->settings, built, why)) << why;
        // Compared byte by byte, which needs a build that gives the same bytes for the same input.
        // The comparison stands inside EXPECT_TRUE so that a failure does not print two whole
        // meshes.
        EXPECT_TRUE(*data == built) << name << ": the baked mesh is not what a build makes";
        unload(name);
    }
}

TEST_F(MapContentTest, ChapterMapsHoldFifteenStagesOfThreeWavesWithABossInEachStage)
{
    for (int m = 1; m <= 5; ++m) {
        const std::string name = "Chapter_1_1_" + std::to_string(m);
        const LoadedMap map = load(name);
        EXPECT_EQ(map.starts.size(), 15u) << name;
        // 15 stages of 3 waves make 45 groups. The test stops on any other count, because the
        // loops below index up to 14 * 3 + 2 = 44.
        ASSERT_EQ(map.groups.size(), 45u) << name;
        for (int stage = 0; stage < 15; ++stage) {
            int bosses = 0;
            for (int w = 0; w < 3; ++w) {
                EXPECT_FALSE(map.groups[stage * 3 + w].empty()) << name << " stage " << stage + 1;
                // The waves of a stage lie next to each other: stage index 4 owns groups 12, 13
                // and 14. The boss may stand in any of the three, so the count runs over the whole
                // stage.
                for (const MonsterActor* monster : map.groups[stage * 3 + w]) {
                    bosses += monster->m_bBoss ? 1 : 0;
                }
            }
            EXPECT_GE(bosses, 1) << name << " stage " << stage + 1;
        }
        unload(name);
    }
}

TEST_F(MapContentTest, BossArenasHoldTheFixedCoordinatesOfTheirBosses)
{
    // Fixed world points of the bosses' flights and strikes (heights dropped to the ground).
    std::map<std::string, std::vector<Vector3>> fixed;
    // Each list is keyed by the kind name that kindOf() returns, so it applies in whichever
    // chapter map that boss stands.
    fixed["OwlBoss"] = {{-25, 0, 0}, {25, 0, 0}, {0, 0, 25}, {0, 0, -30}, {0, 0, 6}};
    const std::vector<Vector3> strafeLow = {{0, 0, -25.13f}, {-2.86f, 0, -25.13f}, {2.86f, 0, -25.13f},
                                            {0, 0, 32.01f}, {-2.86f, 0, 32.01f}, {2.86f, 0, 32.01f},
                                            {-16.84f, 0, -17.32f}, {18.2f, 0, 41}, {-17.2f, 0, 38.18f},
                                            {20.67f, 0, -24.84f}, {0, 0, 30}, {0, 0, 10}};
    const std::vector<Vector3> strafeHigh = {{0, 0, -50}, {-2.86f, 0, -50}, {2.86f, 0, -50}, {0, 0, 20},
                                             {-2.86f, 0, 20}, {2.86f, 0, 20}, {-10.9f, 0, 14.59f},
                                             {10.9f, 0, 14.59f}, {20.86f, 0, -48.59f}, {-20.86f, 0, -48.59f}};
    // This boss needs the points of both lists, 12 and 10, on its map. The next kind is held to
    // the same 22.
    fixed["BoneDragonBoss"] = strafeLow;
    fixed["BoneDragonBoss"].insert(fixed["BoneDragonBoss"].end(), strafeHigh.begin(), strafeHigh.end());
    fixed["Chapter3DragonBoss2"] = fixed["BoneDragonBoss"];
    // A grid of 24 points: x takes -4, -1, 2 and 5, and z goes from 77 down to 62 in steps of 3.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 6; ++j) {
            fixed["IronGolemBoss"].push_back({-4.0f + 3 * i, 0, 77.0f - 3 * j});
        }
    }
    std::set<std::string> seen;
    for (int m = 1; m <= 5; ++m) {
        const std::string name = "Chapter_1_1_" + std::to_string(m);
        const LoadedMap map = load(name);
        for (const auto& group : map.groups) {
            for (const MonsterActor* monster : group) {
                const auto it = fixed.find(kindOf(*monster));
                // A monster of a listed kind that is not marked as a boss is passed over, since
                // the fixed points matter only where the boss itself fights.
                if (!monster->m_bBoss || it == fixed.end()) {
                    continue;
                }
                seen.insert(it->first);
                for (const Vector3& p : it->second) {
                    EXPECT_TRUE(walkable(p)) << name << " " << it->first << " (" << p.x << ", " << p.z << ")";
                    EXPECT_TRUE(reachable(map.starts[0], p)) << name << " " << it->first;
                }
            }
        }
        unload(name);
    }
    // Each of the four listed kinds must have been met as a boss somewhere. Otherwise a renamed
    // kind or a boss taken off its map would skip its points without a failure.
    EXPECT_EQ(seen.size(), fixed.size());
}

TEST_F(MapContentTest, NamedObjectsTheKindsLookUpStandInTheirBossesMaps)
{
    const LoadedMap dragonMap = load("Chapter_1_1_4");
    const SceneObject* children = world().find("DragonChilden");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->transform().childCount(), 3);
    EXPECT_NE(children->transform().getChild(0)->gameObject().getComponent<MonsterActor>(), nullptr);
    EXPECT_NE(world().find("MagicIceBreath2"), nullptr);
    unload("Chapter_1_1_4");

    load("Chapter_1_1_3");
    const SceneObject* teleport = world().find("TeleportPos");
    ASSERT_NE(teleport, nullptr);
    EXPECT_GE(teleport->transform().childCount(), 1);
    // The zombie template of the dragon boss waits hidden: find() sees active objects only.
    EXPECT_EQ(world().find("zombie_fatty_jump"), nullptr);
    bool hidden = false;
    // Asks for inactive objects too. Name, hidden state and MonsterActor must all belong to the
    // same object, so a hidden object of that name without a monster does not count.
    for (const SceneObject* o : world().allObjects(true)) {
        hidden = hidden || (o->name() == "zombie_fatty_jump" && !o->activeSelf() && o->getComponent<MonsterActor>());
    }
    EXPECT_TRUE(hidden);
    unload("Chapter_1_1_3");

    load("PvP");
    const PvPMgr* duel = world().findObjectOfType<PvPMgr>();
    ASSERT_NE(duel, nullptr);
    // Both positions are indexed below, so any other count stops the test first. The path between
    // them shows that the two sides can meet.
    ASSERT_EQ(duel->arrStartPosition.size(), 2u);
    EXPECT_TRUE(reachable(duel->arrStartPosition[0]->transform().position(),
                          duel->arrStartPosition[1]->transform().position()));
}

TEST_F(MapContentTest, TimeAttackAndGoldRaidStartPositionsLieOnTheirMaps)
{
    // Entry i - 1 belongs to map TimeAttack_i, so the order matters. The heights are real ones,
    // unlike the boss points: at 13.99 the mesh must lie within walkable()'s 0.6 units of that
    // level, not on the ground below.
    const Vector3 timeAttack[] = {{-15.11f, 0.39f, 3},       {245.83f, -0.11f, 65.49f}, {242.26f, 13.99f, -11.43f},
                                  {63.84f, 0, 45.82f},       {13.46f, 0.36f, 32.56f},   {-0.65f, 0, -10.76f}};
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "TimeAttack_" + std::to_string(i);
        load(name);
        EXPECT_TRUE(walkable(timeAttack[i - 1])) << name;
        unload(name);
    }
    load("GoldAttack");
    EXPECT_TRUE(walkable({33.25f, 0.1f, 9.66f}));
}

/// The "sprite" of every world-sprite block in a scene or model document.
void collectWorldSprites(const nlohmann::json& j, std::set<std::string>& out)
{
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "SpriteRenderer2D" && value.is_object() && value.contains("sprite")) {
                out.insert(value["sprite"].get<std::string>());
            } else {
                collectWorldSprites(value, out);
            }
        }
    } else if (j.is_array()) {
        for (const auto& value : j) {
            collectWorldSprites(value, out);
        }
    }
}

/// Sprite names written in the game's code: literals given to setSpriteName and to the sprite and button
/// helpers of the screens (a button's sprite is its helper's last text argument).
std::set<std::string> codeSpriteLiterals()
{
    const std::regex named(R"re(setSpriteName\("([^"]+)"\))re");
    // Takes the second argument when the first has no comma or parenthesis of its own:
    // addSprite(panel, "Logo") gives Logo. A call with a nested call as its first argument does
    // not match.
    const std::regex sprite(R"re(\b[aA]ddSprite\([^,()]+,\s*"([^"]+)")re");
    const std::regex button(R"re(\b[aA]ddButton\(([^;]*)\);)re");
    // Empty literals have to match too. If they did not, the closing quote of an empty text would
    // be taken for an opening one, and the code between two texts would be read as a name.
    const std::regex literal(R"re("([^"]*)")re");
    // Top folders that are not scanned. Any other folder in the source tree is read as game code,
    // so a new tool or test folder has to be added here or its literals will need pictures.
    const std::set<std::string> notGame = {"engine", "tests", "bench", "build", "assets", "scripts", "docs", "cmake"};
    std::set<std::string> names;
    for (const auto& top : std::filesystem::directory_iterator(GAME_SOURCE_DIR)) {
        const std::string folder = top.path().filename().string();
        if (!top.is_directory() || folder.starts_with(".") || notGame.contains(folder)) {
            continue;
        }
        for (const std::string& code : sourceTexts(top.path())) {
            for (const std::regex* r : {&named, &sprite}) {
                for (std::sregex_iterator it(code.begin(), code.end(), *r), end; it != end; ++it) {
                    names.insert((*it)[1]);
                }
            }
            for (std::sregex_iterator it(code.begin(), code.end(), button), end; it != end; ++it) {
                const std::string args = (*it)[1];
                std::string last;
                for (std::sregex_iterator l(args.begin(), args.end(), literal); l != end; ++l) {
                    // Each literal overwrites the one before, so the last stays: addButton(root,
                    // "OK", "Popup_Button_OK") gives Popup_Button_OK. A button whose last text is
                    // empty adds no name.
                    last = (*l)[1];
                }
                if (!last.empty()) {
                    names.insert(last);
                }
            }
        }
    }
    return names;
}

/// Width and height of a PNG file from its header; zero when it is no PNG.
std::pair<int, int> pngSize(const std::filesystem::path& file)
{
    // 24 bytes are enough: the width stands at offset 16 and the height at 20, four bytes each. A
    // shorter file leaves the stream in a failed state and is treated like one that is no PNG.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {0, 0};
    }
    const auto be = [&](int at) {
        // The numbers are stored with the highest byte first, so the bytes 0, 0, 4, 0 give 4 << 8
        // = 1024.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

TEST_F(ContentTest, EverySpriteNameTheTablesScenesAndCodeUseHasItsPictureInTheAtlases)
{
    // emplace keeps the first origin of a name, so a sprite used in several places is checked once
    // and reported with the source that was gathered first.
    std::map<std::string, std::string> used;  // name -> where it comes from
    const std::map<std::string, std::vector<std::string>> columns = {
        {"Table_Chapter", {"Icon"}},     {"Table_GolVolAttack", {"IconName"}}, {"Table_TimeAttack", {"IconName"}},
        {"Table_Item", {"ItemIcon", "Backpan"}}, {"Table_PcSymbol", {"ItemIcon"}}, {"Table_PcWeapon", {"ItemIcon"}},
        {"Table_ProfileSet", {"Icon"}},  {"Table_Shop", {"Icon"}}};
    for (const auto& [table, names] : columns) {
        for (const auto& row : tableRows(world(), table)) {
            for (const std::string& column : names) {
                used.emplace(row[column].get<std::string>(), table + "." + column);
            }
        }
    }

    std::set<std::string> worldSprites;
    const auto assets = world().resources().assetsFolder();
    for (const char* folder : {"scenes", "models"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path());
                collectWorldSprites(nlohmann::json::parse(in), worldSprites);
            }
        }
    }
    // Every monster kind shows its icon above its body (and on its boss banner).
    for (const auto& row : tableRows(world(), "Table_MonsterInfo")) {
        EXPECT_TRUE(worldSprites.contains("Monster_" + row["Name"].get<std::string>())) << row["Name"];
    }
    for (const std::string& name : worldSprites) {
        used.emplace(name, "a scene or model file");
    }

    // The names the code makes: item icons by kind, and the icons of each weapon, symbol, hero and relic.
    TableBase::Instance();
    const std::map<eItem, std::pair<std::string, std::string>> perId = {
        {eItem::Weapon, {"Table_PcWeapon", "PCWeapon"}},
        {eItem::Symbol, {"Table_PcSymbol", "PCSymbol"}},
        {eItem::Hero, {"Table_Player", "Prefap"}},
        {eItem::Relic, {"Table_Relic", "RelicID"}}};
    // Goes through all item kinds of the enum, so a new kind is covered without a change here.
    // Kinds listed in perId are asked once per table row and must give a name; the others are
    // asked with an empty id, and an empty answer means the kind has no icon.
    for (const auto& entry : EnumNames<eItem>::values) {
        if (const auto it = perId.find(entry.value); it != perId.end()) {
            for (const auto& row : tableRows(world(), it->second.first)) {
                const std::string id = row[it->second.second].get<std::string>();
                const std::string name = VoUtil::Get_eItemSpriteName(entry.value, id);
                EXPECT_FALSE(name.empty()) << entry.name << " " << id;
                used.emplace(name, "VoUtil::Get_eItemSpriteName(" + std::string(entry.name) + ", " + id + ")");
            }
        } else if (const std::string name = VoUtil::Get_eItemSpriteName(entry.value, ""); !name.empty()) {
            used.emplace(name, "VoUtil::Get_eItemSpriteName(" + std::string(entry.name) + ")");
        }
    }
    const std::set<std::string> literals = codeSpriteLiterals();
    // Names known to stand in the code. If the helpers are renamed or their arguments change so
    // that the patterns no longer match, this fails instead of letting the scan shrink unnoticed.
    for (const char* known : {"Popup_Frame", "Popup_Button_OK", "Toast_Frame", "Logo", "Button_GetAD"}) {
        EXPECT_TRUE(literals.contains(known)) << "the code scan misses " << known;
    }
    for (const std::string& name : literals) {
        used.emplace(name, "a literal in the code");
    }
    EXPECT_GT(used.size(), 400u);

    engine::ui::AtlasLibrary& atlases = world().system<engine::ui::UiSystem>().atlases();
    std::map<std::string, std::pair<int, int>> pictures;
    std::uintmax_t bytes = 0;
    for (const auto& atlas : atlases.all()) {
        ASSERT_FALSE(atlas->picture().empty()) << atlas->name();
        const auto file = assets / "ui" / atlas->picture();
        // The size is read once per atlas and kept by its name for the rectangle checks below. A
        // missing or unreadable picture gives a width of 0 and fails on the next line.
        pictures[atlas->name()] = pngSize(file);
        EXPECT_GT(pictures[atlas->name()].first, 0) << file;
        // Adds up the file sizes for the limit at the end: 4 * 1024 * 1024 = 4194304 bytes for all
        // atlases together.
        bytes += std::filesystem::file_size(file);
    }
    for (const auto& [name, from] : used) {
        const auto atlas = atlases.atlasHolding(name);
        if (atlas == nullptr) {
            // Recorded without leaving the loop, so one run lists all the sprites that still lack
            // a picture.
            ADD_FAILURE() << "sprite \"" << name << "\" (" << from << ") is in no atlas: add it to the table of "
                          << "scripts/ui/gen_atlases.py and run it";
            continue;
        }
        const engine::ui::SpriteData& data = *atlas->find(name);
        const auto [w, h] = pictures[atlas->name()];
        // The whole rectangle has to fit: at x 1000 with a width of 64 it ends at 1064 and fails
        // in a picture 1024 wide. This catches an atlas table that no longer fits its picture
        // file.
        EXPECT_TRUE(data.hasPicture() && data.pictureX + data.pictureWidth <= w &&
                    data.pictureY + data.pictureHeight <= h)
            << name << " has no rectangle inside the picture of " << atlas->name();
    }
    // The pictures stay small: a few megabytes for every atlas together.
    EXPECT_LT(bytes, 4u * 1024u * 1024u);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

}  // namespace

