// The shipped content: every scene and model file loads without an error line, every map builds its
// navigation mesh with every start point and monster placement walkable and reachable, boss arenas hold
// the fixed coordinates their bosses fly and strike at, and every template path and clip the tables and
// monster kinds name exists.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "play/MapInfo.h"
#include "play/PvPMgr.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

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

const std::vector<std::string> kMaps = {"Chapter_1_1_1", "Chapter_1_1_2", "Chapter_1_1_3", "Chapter_1_1_4",
                                        "Chapter_1_1_5", "TimeAttack_1",  "TimeAttack_2",  "TimeAttack_3",
                                        "TimeAttack_4",  "TimeAttack_5",  "TimeAttack_6",  "GoldAttack", "PvP"};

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
        if (kinds_.empty()) {
            for (const auto& row : tableRows(world(), "Table_MonsterInfo")) {
                kinds_[row["MonsterTableID"].get<int>()] = row["Name"].get<std::string>();
            }
        }
        return kinds_[monster.MonsterTableID];
    }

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
        std::string path = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        SceneObject* made = world().instantiate(path);
        ASSERT_NE(made, nullptr) << path;
        if (path.rfind("Monster/", 0) == 0) {
            const MonsterActor* monster = made->getComponent<MonsterActor>();
            ASSERT_NE(monster, nullptr) << path;
            EXPECT_FALSE(kindOf(*monster).empty()) << path << " names no monster row";
            ASSERT_NE(monster->m_trArrowCrateBone.get(), nullptr) << path;
            EXPECT_FALSE(monster->m_AniCurve.empty()) << path;
            EXPECT_TRUE(made->getComponent<engine::ClipPlayer>()->hasClip("Idle")) << path;
        }
        world().destroyImmediate(*made);
        ++models;
    }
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
                          "SkeletonProArcher/skeleton_archer"}) {
        paths.push_back(std::string("Monster/") + p);
    }
    for (const std::string& map : kMaps) {
        paths.push_back("Map/" + map + "/MapPrefab");
    }
    for (const std::string& path : paths) {
        EXPECT_NE(world().resources().findTemplate(path), nullptr) << path;
    }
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
    std::map<std::string, const engine::AnimationClip*> byName;
    for (const auto& clip : monsters->clips) {
        byName[clip->name] = clip.get();
    }
    std::vector<const engine::AnimationClip*> all;
    for (const char* name : monsterClips) {
        ASSERT_TRUE(byName.count(name)) << name;
        all.push_back(byName[name]);
    }

    std::vector<std::string> heroClips = {"Die", "Hit1", "Hit2", "Hit3", "LSword_F_Debuff_01", "Priest_F_Buff_01",
                                          "DipShot", "FlyingSword", "Rienna_Skill_01", "Stark_Skill_01",
                                          "Hero_Skill03", "Gaysha_Skill_01", "Philipe_Skill_01"};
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
        ASSERT_EQ(clip->events.size(), 2u) << w.clip;
        EXPECT_LE(clip->events[0].time, w.start * clip->length + 1e-4f) << w.clip;
        EXPECT_GE(clip->events[1].time, w.end * clip->length - 1e-4f) << w.clip;
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

struct LoadedMap {
    std::vector<Vector3> starts;
    std::vector<std::vector<const MonsterActor*>> groups;
};

class MapContentTest : public ContentTest {
protected:
    LoadedMap load(const std::string& name)
    {
        LoadedMap out;
        EXPECT_TRUE(world().loadScene(name, engine::LoadSceneMode::Additive)) << name;
        stepFrames(3);
        const MapInfo* map = MapInfo::Instance();
        EXPECT_NE(map, nullptr) << name;
        const MonsterInfo* waves = world().findObjectOfType<MonsterInfo>();
        EXPECT_NE(waves, nullptr) << name;
        if (map == nullptr || waves == nullptr) {
            return out;
        }
        for (const auto& point : map->m_arrStartPoint) {
            out.starts.push_back(point->transform().position());
        }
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
        stepFrames(2);
    }

    /// True when an agent standing on start point 0 can walk to `target`.
    bool reachable(Vector3 from, Vector3 target)
    {
        SceneObject& walker = world().createObject("Walker");
        walker.transform().setPosition(from);
        auto& agent = walker.addComponent<engine::NavAgent>();
        const bool ok = agent.isOnNavMesh() && agent.SetDestination(target);
        world().destroyImmediate(walker);
        return ok;
    }

    bool walkable(Vector3 p)
    {
        Vector3 on;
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
        std::vector<Vector3> points = map.starts;
        for (const auto& group : map.groups) {
            for (const MonsterActor* m : group) {
                ASSERT_NE(m, nullptr) << name << ": a wave group holds an object without a monster";
                points.push_back(m->transform().position());
            }
        }
        for (const Vector3& p : points) {
            EXPECT_TRUE(walkable(p)) << name << " (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_TRUE(reachable(map.starts[0], p)) << name << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        stepFrames(30);
        unload(name);
        EXPECT_FALSE(nav().hasNavMesh()) << name << ": the mesh stays after its map unloaded";
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(MapContentTest, ChapterMapsHoldFifteenStagesOfThreeWavesWithABossInEachStage)
{
    for (int m = 1; m <= 5; ++m) {
        const std::string name = "Chapter_1_1_" + std::to_string(m);
        const LoadedMap map = load(name);
        EXPECT_EQ(map.starts.size(), 15u) << name;
        ASSERT_EQ(map.groups.size(), 45u) << name;
        for (int stage = 0; stage < 15; ++stage) {
            int bosses = 0;
            for (int w = 0; w < 3; ++w) {
                EXPECT_FALSE(map.groups[stage * 3 + w].empty()) << name << " stage " << stage + 1;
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
    fixed["OwlBoss"] = {{-25, 0, 0}, {25, 0, 0}, {0, 0, 25}, {0, 0, -30}, {0, 0, 6}};
    const std::vector<Vector3> strafeLow = {{0, 0, -25.13f}, {-2.86f, 0, -25.13f}, {2.86f, 0, -25.13f},
                                            {0, 0, 32.01f}, {-2.86f, 0, 32.01f}, {2.86f, 0, 32.01f},
                                            {-16.84f, 0, -17.32f}, {18.2f, 0, 41}, {-17.2f, 0, 38.18f},
                                            {20.67f, 0, -24.84f}, {0, 0, 30}, {0, 0, 10}};
    const std::vector<Vector3> strafeHigh = {{0, 0, -50}, {-2.86f, 0, -50}, {2.86f, 0, -50}, {0, 0, 20},
                                             {-2.86f, 0, 20}, {2.86f, 0, 20}, {-10.9f, 0, 14.59f},
                                             {10.9f, 0, 14.59f}, {20.86f, 0, -48.59f}, {-20.86f, 0, -48.59f}};
    fixed["BoneDragonBoss"] = strafeLow;
    fixed["BoneDragonBoss"].insert(fixed["BoneDragonBoss"].end(), strafeHigh.begin(), strafeHigh.end());
    fixed["Chapter3DragonBoss2"] = fixed["BoneDragonBoss"];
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
    EXPECT_EQ(seen.size(), fixed.size());
}

TEST_F(MapContentTest, NamedObjectsTheKindsLookUpStandInTheirBossesMaps)
{
    const LoadedMap dragonMap = load("Chapter_1_1_4");
    const SceneObject* children = world().find("DragonChilden");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->transform().childCount(), 3);
    EXPECT_NE(children->transform().GetChild(0)->gameObject().getComponent<MonsterActor>(), nullptr);
    EXPECT_NE(world().find("MagicIceBreath2"), nullptr);
    unload("Chapter_1_1_4");

    load("Chapter_1_1_3");
    const SceneObject* teleport = world().find("TeleportPos");
    ASSERT_NE(teleport, nullptr);
    EXPECT_GE(teleport->transform().childCount(), 1);
    // The zombie template of the dragon boss waits hidden: find() sees active objects only.
    EXPECT_EQ(world().find("zombie_fatty_jump"), nullptr);
    bool hidden = false;
    for (const SceneObject* o : world().allObjects(true)) {
        hidden = hidden || (o->name() == "zombie_fatty_jump" && !o->activeSelf() && o->getComponent<MonsterActor>());
    }
    EXPECT_TRUE(hidden);
    unload("Chapter_1_1_3");

    load("PvP");
    const PvPMgr* duel = world().findObjectOfType<PvPMgr>();
    ASSERT_NE(duel, nullptr);
    ASSERT_EQ(duel->arrStartPosition.size(), 2u);
    EXPECT_TRUE(reachable(duel->arrStartPosition[0]->transform().position(),
                          duel->arrStartPosition[1]->transform().position()));
}

TEST_F(MapContentTest, TimeAttackAndGoldRaidStartPositionsLieOnTheirMaps)
{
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

}  // namespace
