// One combat frame of a full wave: 45 monsters with navigation agents, behaviours and wall-tested
// steps, and three heroes asking the wave for their targets. A boss death that kills such a wave, and
// the frames in which its gold and volt pickups pop out, rise and home in on the main hero. And 100
// projectiles in flight among such a wave and a party, also with a wave of mixed kinds.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "account/SC_Common.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "data/Table_Leveling.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/Table_Skill.h"
#include "data/Table_UserLevel.h"
#include "combat/monsters/HommingTarget.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/RandomSource.h"
#include "framework/VoCoroutineSGT.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/NowAttackAction.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int WaveSize = 45;
constexpr int Heroes = 3;

std::string ReadTable(engine::World& world, const std::string& name)
{
    std::ifstream in(world.resources().assetsFolder() / "tables" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
void LoadTable(engine::World& world, const std::string& name)
{
    world.createObject(name).addComponent<T>(TextAsset{name, ReadTable(world, name)});
}

/// Monster kinds of the early chapters (templates "Monster/<kind>/<kind>"): melee, archers, casters, crawlers.
const std::vector<std::string> MixedKinds = {"Goblin1", "Goblin_Bow", "Skeleton", "SkeletonArcher", "SkeletonMage",
                                             "Slime", "Spider", "Orc", "Zombie_commoner", "Rat", "Cobra"};

/// The first chapter map with its first wave grown to WaveSize monsters and started; null (with the
/// benchmark skipped) when the content lacks it. The wave grows by copies of its first monster, or with
/// `kinds` by new monsters of those templates in turn.
MonsterInfo* BuildWave(engine::World& world, benchmark::State& state, const std::vector<std::string>& kinds = {})
{
    GameLayers::Register(world);
    engine::SceneFile::RegisterAssets(world);
    LoadTable<Table_MonsterInfo>(world, "Table_MonsterInfo");
    LoadTable<Table_MonsterLeveling>(world, "Table_MonsterLeveling");
    world.loadScene("Chapter_1_1_1", engine::LoadSceneMode::Additive);
    world.stepFrames(3);
    MonsterInfo* waves = MonsterInfo::Instance();
    if (waves == nullptr || waves->CurrentGroup() == nullptr || waves->CurrentGroup()->empty()) {
        state.SkipWithError("the map has no first wave");
        return nullptr;
    }
    const MonsterActor& model = *waves->CurrentGroup()->begin()->second;
    const engine::Vector3 home = model.transform().position();
    for (int i = static_cast<int>(waves->CurrentGroup()->size()); i < WaveSize; ++i) {
        const std::string& name = kinds.empty() ? std::string() : kinds[static_cast<size_t>(i) % kinds.size()];
        const std::string kind = name.empty() ? name : "Monster/" + name + "/" + name;
        engine::SceneObject* copy = kind.empty() ? world.clone(model.gameObject()) : world.instantiate(kind);
        MonsterActor* monster = copy != nullptr ? copy->getComponent<MonsterActor>() : nullptr;
        if (monster == nullptr) {
            state.SkipWithError("no monster template");
            return nullptr;
        }
        if (kind.empty()) {
            monster->MonsterTableID = model.MonsterTableID;
        }
        copy->transform().setPosition(home + engine::Vector3{static_cast<float>(i % 9) * 0.8f, 0.0f, static_cast<float>(i / 9) * 0.8f});
        waves->AddMonster(*monster);
    }
    world.stepFrames(90);  // agents and behaviours arrive
    return waves;
}

/// One iteration: the three heroes' target queries, one wall-tested step of every monster and
/// one engine frame (agents, physics, machines, the monsters' physics steps and fall guard).
void BM_CombatFrameOfAFullWave(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    MonsterInfo* waves = BuildWave(world, state);
    if (waves == nullptr) {
        return;
    }
    const engine::Vector3 home = waves->CurrentGroup()->begin()->second->transform().position();
    std::vector<engine::Vector3> heroes;
    for (int h = 0; h < Heroes; ++h) {
        heroes.push_back(home + engine::Vector3{static_cast<float>(h) * 2.0f - 2.0f, 0.0f, -6.0f});
    }
    for (auto& [seq, monster] : *waves->CurrentGroup()) {
        if (engine::NavAgent* agent = monster->m_pNavi.get()) {
            agent->SetDestination(heroes[static_cast<size_t>(seq) % heroes.size()]);
        }
    }
    const MonsterInfoBase::ActorDictionary none;
    long targets = 0;
    for (auto _ : state) {
        for (const engine::Vector3& hero : heroes) {
            targets += waves->GetSelectMobAttckPositon(hero, none, -1.0f, true) != nullptr ? 1 : 0;
        }
        for (auto& [seq, monster] : *waves->CurrentGroup()) {
            const engine::Vector3 toward = heroes[static_cast<size_t>(seq) % heroes.size()] - monster->transform().position();
            monster->SetPosition(toward.normalized() * 0.02f, true, true, 0.0f);
        }
        world.step();
    }
    benchmark::DoNotOptimize(targets);
    state.counters["monsters"] = static_cast<double>(waves->CurrentGroup()->size());
}
BENCHMARK(BM_CombatFrameOfAFullWave)->Unit(benchmark::kMillisecond);

/// A driver whose main hero stands before the wave.
class BenchDriver : public MainToIngameCombatBase {
public:
    PCActor* hero = nullptr;
    PCActor* GetMainPcActor(bool bEnemy) override { return bEnemy ? nullptr : hero; }
};

/// The wave of BuildWave, its first monster a boss, and a main hero 6 in front of it.
struct BossWave {
    MonsterInfo* waves = nullptr;
    MonsterActor* boss = nullptr;
    std::vector<std::pair<MonsterActor*, engine::Vector3>> bodies;

    bool Build(engine::World& world, benchmark::State& state)
    {
        BenchDriver& driver = world.createObject("MainToIngame").addComponent<BenchDriver>();
        waves = BuildWave(world, state);
        if (waves == nullptr) {
            return false;
        }
        boss = waves->CurrentGroup()->begin()->second.get();
        boss->m_bBoss = true;
        engine::SceneObject& hero = world.createObject("Hero");
        hero.transform().setPosition(boss->transform().position() + engine::Vector3{0.0f, 0.0f, -6.0f});
        driver.hero = &hero.addComponent<PCActor>();
        for (auto& [seq, monster] : *waves->CurrentGroup()) {
            bodies.emplace_back(monster.get(), monster->transform().position());
        }
        return true;
    }
    /// Every monster alive again where it stood, the pickups back in their pools, no pending calls.
    void Revive(engine::World& world)
    {
        MonoSingleton<VoCoroutineSGT>::Instance()->CleanUpWork();
        world.clock().setTimeScale(1.0f);
        waves->m_iDieCount = 0;
        for (auto& [monster, at] : bodies) {
            monster->gameObject().setActive(true);
            monster->m_bDie = false;
            monster->m_MonsterData->HP = monster->m_MonsterData->MaxHP;
            monster->transform().setPosition(at);
            monster->GetAction()->ChangeToState(eAction::Idle, 0.0f);
        }
        ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
        for (auto* list : {&pool->m_dicMoney, &pool->m_dicVolt}) {
            for (const auto& pickup : *list) {
                if (pickup) {
                    pickup->setActive(false);
                }
            }
        }
    }
    void KillBoss() { boss->SetDamege(boss->m_MonsterData->HP, false, 0.0, nullptr, "", true, true, eMonsterType::None); }
    /// Pickups still on their way.
    static int Flying()
    {
        int n = 0;
        ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
        for (auto* list : {&pool->m_dicMoney, &pool->m_dicVolt}) {
            for (const auto& pickup : *list) {
                n += pickup && pickup->activeSelf() ? 1 : 0;
            }
        }
        return n;
    }
};

/// A world holding such a wave, the draws seeded.
struct BossBench {
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    BossWave wave;
    bool ready = false;
    explicit BossBench(benchmark::State& state) : ready(wave.Build(world, state)) { RandomSource::Seed(5); }
};

/// One iteration: the boss's death, which kills the other 44 with their rewards (2 to 4 gold and 2
/// to 4 volt pickups each, up to 360) and starts its slow motion.
void BM_BossDeathKillsAFullWave(benchmark::State& state)
{
    BossBench bench(state);
    if (!bench.ready) {
        return;
    }
    engine::World& world = bench.world;
    BossWave& wave = bench.wave;
    long pickups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wave.Revive(world);
        state.ResumeTiming();
        wave.KillBoss();
        state.PauseTiming();
        pickups += BossWave::Flying();
        state.ResumeTiming();
    }
    state.counters["pickups"] = benchmark::Counter(static_cast<double>(pickups), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BossDeathKillsAFullWave)->Unit(benchmark::kMillisecond);

/// One iteration: one engine frame after such a death, until the last pickup has arrived (then the
/// wave is revived and killed again, untimed): the dying wave's clips, the sinking bodies, the slow
/// motion and the pickups popping out, rising and homing. Argument 1 keeps the time scale at 1 (no
/// slow motion), so that every frame has its physics steps: the cost of the busiest frames.
void BM_FrameWhileAWavesPickupsHome(benchmark::State& state)
{
    BossBench bench(state);
    if (!bench.ready) {
        return;
    }
    engine::World& world = bench.world;
    BossWave& wave = bench.wave;
    const bool fullSpeed = state.range(0) == 1;
    long flying = 0;
    int frames = 0;
    auto restart = [&] {
        wave.Revive(world);
        wave.KillBoss();
        frames = 0;
    };
    restart();
    for (auto _ : state) {
        world.step();
        state.PauseTiming();
        if (fullSpeed) {
            world.clock().setTimeScale(1.0f);
        }
        ++frames;
        const int now = BossWave::Flying();
        flying += now;
        // Before the bodies leave the wave (4.2 s after the death), every pickup has arrived.
        if (now == 0 || frames >= 240) {
            restart();
        }
        state.ResumeTiming();
    }
    state.counters["pickups in flight"] = benchmark::Counter(static_cast<double>(flying), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWhileAWavesPickupsHome)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A driver with the three heroes as the party, the first of them the main hero.
class PartyDriver : public MainToIngameCombatBase {
public:
    std::vector<PCActor*> party;
    PCActor* GetMainPcActor(bool bEnemy) override { return bEnemy || party.empty() ? nullptr : party.front(); }
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override
    {
        return bOpponent ? std::vector<PCActorBase*>{} : std::vector<PCActorBase*>(party.begin(), party.end());
    }
    // The party kept as the game's driver keeps it, so that hero look-ups take the same path.
    const std::vector<engine::Ref<PCActor>>* HeroList(bool bOpponent) override { return bOpponent ? &none : &kept; }
    std::vector<engine::Ref<PCActor>> kept;
    std::vector<engine::Ref<PCActor>> none;
};

/// The hero tables, an account with the first three heroes, the wave of BuildWave (its monsters
/// unkillable) and the three heroes 12 before it, set up; null (with the benchmark skipped) on a fault.
MonsterInfo* BuildPartyAndWave(engine::World& world, PartyDriver& driver, benchmark::State& state,
                               const std::vector<std::string>& kinds = {})
{
    LoadTable<Table_Player>(world, "Table_Player");
    LoadTable<Table_Leveling>(world, "Table_Leveling");
    LoadTable<Table_UserLevel>(world, "Table_UserLevel");
    LoadTable<Table_PcWeapon>(world, "Table_PcWeapon");
    LoadTable<Table_PcSymbol>(world, "Table_PcSymbol");
    LoadTable<Table_Skill>(world, "Table_Skill");
    LoadTable<Table_Relic>(world, "Table_Relic");
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->Common->Stage = 1;
    account->PC = std::make_shared<SC_UserInfo::PCList>();
    for (int i = 0; i < Heroes; ++i) {
        SC_PC pc;
        pc.CardIndex = i + 1;
        pc.Level = 1;
        pc.Obtained = true;
        account->PC->push_back(pc);
    }
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    ServerInfo::Instance()->m_UserInfo = account;
    MonsterInfo* waves = BuildWave(world, state, kinds);
    if (waves == nullptr) {
        return nullptr;
    }
    for (auto& [seq, monster] : *waves->CurrentGroup()) {
        if (monster->m_MonsterData) {
            monster->m_MonsterData->HP = 1e12;
            monster->m_MonsterData->MaxHP = 1e12;
        }
    }
    const engine::Vector3 home = waves->CurrentGroup()->begin()->second->transform().position();
    for (int h = 0; h < Heroes; ++h) {
        engine::SceneObject& body = world.createObject("Hero" + std::to_string(h + 1));
        body.setActive(false);
        body.transform().setPosition(home + engine::Vector3{static_cast<float>(h) * 2.0f - 2.0f, 0.0f, -12.0f});
        PCActor& hero = body.addComponent<PCActor>();
        hero.m_iPcIndex = h + 1;
        hero.m_bHero = h == 0;
        driver.party.push_back(&hero);
        driver.kept.emplace_back(&hero);
        body.setActive(true);
    }
    world.stepFrames(30);
    for (PCActor* hero : driver.party) {
        if (hero->GetAction() == nullptr || hero->GetAction()->m_dicState.empty()) {
            state.SkipWithError("a hero was not set up");
            return nullptr;
        }
        hero->GetAction()->ChangeToState(eAction::Idle, 0.2f);
    }
    return waves;
}

/// One physics step of three heroes (the game's first three hero rows) deciding, chasing and swinging
/// or shooting at a full wave of 45 on the first chapter map, the monsters idling, waking and walking;
/// the monsters do not die, so the fight goes on. With the argument 1 the heroes are put back 12 before
/// the wave every 250 steps (5 s), so that they keep deciding and chasing anew.
void BM_ThreeHeroesDecideAndChaseAmongAFullWave(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    PartyDriver& driver = world.createObject("MainToIngame").addComponent<PartyDriver>();
    MonsterInfo* waves = BuildPartyAndWave(world, driver, state);
    if (waves == nullptr) {
        return;
    }
    std::vector<engine::Vector3> starts;
    for (PCActor* hero : driver.party) {
        starts.push_back(hero->transform().position());
    }
    std::map<eAction, long> seen;
    long steps = 0;
    for (auto _ : state) {
        if (state.range(0) == 1 && ++steps % 250 == 0) {
            for (std::size_t h = 0; h < driver.party.size(); ++h) {
                PCActor& hero = *driver.party[h];
                if (engine::NavAgent* agent = hero.m_pNavi.get()) {
                    agent->setEnabled(false);
                    hero.transform().setPosition(starts[h]);
                    agent->setEnabled(true);
                } else {
                    hero.transform().setPosition(starts[h]);
                }
                hero.GetAction()->ChangeToState(eAction::Idle, 0.2f);
            }
        }
        const double target = world.clock().fixedTime() + engine::Clock::FixedDeltaTime - 1e-9;
        while (world.clock().fixedTime() < target) {
            world.step();
        }
        for (PCActor* hero : driver.party) {
            ++seen[hero->GetAction()->m_eStateID];
        }
    }
    const double total = static_cast<double>(state.iterations()) * Heroes;
    state.counters["chasing"] = static_cast<double>(seen[eAction::MonsterTargetRun]) / total;
    state.counters["attacking"] =
        static_cast<double>(seen[eAction::Attck] + seen[eAction::Attck2] + seen[eAction::ArrowAttck]) / total;
    state.counters["deciding"] = static_cast<double>(seen[eAction::Idle]) / total;
}
BENCHMARK(BM_ThreeHeroesDecideAndChaseAmongAFullWave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// One physics step of a full wave with 200 monster hit volumes moving among three heroes, and blasts:
/// three of heroes sweeping the 45 monsters each step and three of monsters testing the wave hero.
/// Arguments: volumes, blasts of each side (the other runs show each part's share).
void BM_PhysicsStepWithHitVolumesAndBlasts(benchmark::State& state)
{
    const int Volumes = static_cast<int>(state.range(0));
    const int Blasts = static_cast<int>(state.range(1));
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    BenchDriver& driver = world.createObject("MainToIngame").addComponent<BenchDriver>();
    MonsterInfo* waves = BuildWave(world, state);
    if (waves == nullptr) {
        return;
    }
    MonsterActor& firstMonster = *waves->CurrentGroup()->begin()->second;
    const engine::Vector3 home = firstMonster.transform().position();
    std::vector<PCActor*> heroes;
    for (int h = 0; h < Heroes; ++h) {
        engine::SceneObject& body = world.createObject("Hero");
        body.setLayer(GameLayers::PcCollider);
        body.transform().setPosition(home + engine::Vector3{static_cast<float>(h) * 2.0f - 2.0f, 0.0f, -3.0f});
        body.addComponent<engine::SphereCollider>(0.5f);
        heroes.push_back(&body.addComponent<PCActor>());
    }
    driver.hero = heroes[0];
    waves->pPCActor = heroes[0];
    for (int i = 0; i < Volumes; ++i) {
        engine::SceneObject& object = world.createObject("Volume");
        engine::SphereCollider& trigger = object.addComponent<engine::SphereCollider>(0.3f);
        trigger.setTrigger(true);
        // Without owner a volume takes 5 % of the hero's HP, which is 0 on these bare bodies: the contacts run, no hero dies.
        object.addComponent<MobWeaponCollision>();
    }
    std::vector<MobWeaponCollision*> volumes = world.findObjectsOfType<MobWeaponCollision>();
    auto shoot = [&](Actor& launcher, engine::Vector3 at) {
        engine::SceneObject& object = world.createObject("Blast");
        WeaponActor& shot = object.addComponent<WeaponActor>();
        shot.m_eWeapon = eWeapon::ContinuitySword;
        auto machine = std::make_shared<NowAttackAction>(0.02f, 1000000, 0.0f, 0.0f);
        machine->WeaponInit(nullptr, &shot);
        shot.m_cAction = machine;
        // Damage below 1 is ignored by the monsters, so the wave stays whole while every sweep runs.
        shot.SetStartPosition(at, engine::Quaternion::identity(), engine::Vector3::forward(), *launcher.GetAction(), 0.0f,
                              nullptr, false, nullptr, 0, 0, 0, 0.5, 0.0f, false, false);
    };
    for (int b = 0; b < Blasts; ++b) {
        shoot(*heroes[static_cast<size_t>(b)], home);
        // 5 from the wave hero: each step tests him, none hits.
        shoot(firstMonster, heroes[0]->transform().position() + engine::Vector3{0.0f, 0.0f, 5.0f});
    }
    world.stepFrames(3);
    long step = 0;
    for (auto _ : state) {
        // The volumes sweep back and forth over the heroes' row in lanes 0.7 apart, a 1 s flight each way.
        if (step % 50 == 0) {
            const bool out = (step / 50) % 2 == 0;
            const engine::Vector3 row = heroes[1]->transform().position();
            for (std::size_t i = 0; i < volumes.size(); ++i) {
                const engine::Vector3 lane{static_cast<float>(i % 20) * 0.7f - 7.0f, static_cast<float>(i / 20) * 0.7f, 0.0f};
                const engine::Vector3 reach{0.0f, 0.0f, 4.0f};
                volumes[i]->t = 0.0f;
                volumes[i]->Set(0, row + lane + (out ? reach : -reach), row + lane - (out ? reach : -reach), true);
            }
        }
        ++step;
        const double target = world.clock().fixedTime() + engine::Clock::FixedDeltaTime - 1e-9;
        while (world.clock().fixedTime() < target) {
            world.step();
        }
    }
    state.counters["volumes"] = static_cast<double>(volumes.size());
    state.counters["monsters"] = static_cast<double>(waves->CurrentGroup()->size());
}
BENCHMARK(BM_PhysicsStepWithHitVolumesAndBlasts)->Args({200, 3})->Args({200, 0})->Args({0, 3})->Args({0, 0})->Unit(benchmark::kMicrosecond);

/// 100 projectiles in flight among the wave and the party of BuildPartyAndWave (the heroes standing
/// in UIIdle, unkillable): hero arrows that pass through and retarget, homing hero bolts, monster
/// arrows and monster lobs. A shot that ended is fired again, untimed.
struct ProjectileField {
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    PartyDriver* driver = nullptr;
    MonsterInfo* waves = nullptr;
    std::vector<MonsterActor*> monsters;
    std::vector<WeaponActor*> shots;

    bool Build(benchmark::State& state, const std::vector<std::string>& kinds = {})
    {
        driver = &world.createObject("MainToIngame").addComponent<PartyDriver>();
        waves = BuildPartyAndWave(world, *driver, state, kinds);
        if (waves == nullptr) {
            return false;
        }
        for (PCActor* hero : driver->party) {
            hero->GetAction()->ChangeToState(eAction::UIIdle, 0.0f);
            hero->Set_MaxHP(1e12);
            hero->Set_HP(1e12);
        }
        for (auto& [seq, monster] : *waves->CurrentGroup()) {
            monsters.push_back(monster.get());
        }
        RandomSource::Seed(9);
        for (int i = 0; i < 100; ++i) {
            if (!Fire(i)) {
                state.SkipWithError("no projectile template");
                return false;
            }
        }
        world.stepFrames(1);  // the new instances start
        return true;
    }

    /// Shot i: 0-39 hero arrows, 40-59 homing hero bolts, 60-79 monster arrows, 80-99 monster lobs.
    bool Fire(int i)
    {
        const bool hero = i < 60;
        const eWeapon kind = i < 40 ? eWeapon::Arrow : (i < 60 ? eWeapon::Wand : (i < 80 ? eWeapon::Arrow : eWeapon::ParabolaGrenadeBlueOBJ));
        engine::SceneObject* object = ObjectPoolMgr::Instance()->CrateLineObject(kind, hero);
        WeaponActor* shot = object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
        if (shot == nullptr) {
            return false;
        }
        if (static_cast<int>(shots.size()) <= i) {
            shots.resize(static_cast<size_t>(i) + 1);
        }
        shots[static_cast<size_t>(i)] = shot;
        PCActor& shooter = *driver->party[static_cast<size_t>(i) % driver->party.size()];
        MonsterActor& thrower = *monsters[static_cast<size_t>(i) % monsters.size()];
        MonsterActor& target = *monsters[static_cast<size_t>(i * 7) % monsters.size()];
        const engine::Vector3 from = hero ? shooter.GetPosition(false) + engine::Vector3{0.0f, 0.8f, 0.0f}
                                          : thrower.GetPosition(false) + engine::Vector3{0.0f, 0.8f, 0.0f};
        const engine::Vector3 to = hero ? target.GetPosition(false) : shooter.GetPosition(false);
        engine::Vector3 direction = to - from;
        direction.y = 0.0f;
        direction = direction.normalized();
        const float spread = static_cast<float>(i % 9 - 4) * 4.0f;
        direction = engine::Quaternion::AngleAxis(spread, engine::Vector3::up()) * direction;
        KrAction& machine = hero ? *shooter.GetAction() : *thrower.GetAction();
        if (kind == eWeapon::ParabolaGrenadeBlueOBJ) {
            shot->SetFlyTime(1.2f, 0.8f, 3.0f);
        }
        shot->SetStartPosition(from, engine::Quaternion::LookRotation(direction), direction, machine, hero ? 14.0f : 9.0f, nullptr,
                               kind == eWeapon::Wand, &target, i % 2, 1, i < 40 ? 1 : 0, 0.0, 6.0f, false, true);
        return true;
    }

    /// Fires again every shot that ended; the number fired.
    int Refill()
    {
        int fired = 0;
        for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
            const WeaponActor* shot = shots[static_cast<size_t>(i)];
            if (!shot->gameObject().activeSelf() || shot->m_cAction->IsState(eAction::ActiveOff)) {
                Fire(i);
                ++fired;
            }
        }
        return fired;
    }
};

/// One physics step of the 100 projectiles alone: flight, homing, arcs and the hit test with its
/// target queries and rays (each shot's own step).
void BM_OneStepOfAHundredProjectiles(benchmark::State& state)
{
    ProjectileField field;
    if (!field.Build(state)) {
        return;
    }
    long refired = 0;
    for (auto _ : state) {
        for (WeaponActor* shot : field.shots) {
            if (shot->gameObject().activeSelf()) {
                shot->FixedUpdate();
            }
        }
        state.PauseTiming();
        field.world.system<engine::PhysicsWorld>().syncTransforms();
        refired += field.Refill();
        state.ResumeTiming();
    }
    state.counters["refired"] = benchmark::Counter(static_cast<double>(refired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneStepOfAHundredProjectiles)->Unit(benchmark::kMicrosecond);

/// One whole combat physics step with the 100 projectiles in flight: the wave, the heroes, the
/// projectiles and the engine's step.
void BM_CombatStepWithAHundredProjectiles(benchmark::State& state)
{
    ProjectileField field;
    if (!field.Build(state)) {
        return;
    }
    engine::World& world = field.world;
    for (auto _ : state) {
        const double target = world.clock().fixedTime() + engine::Clock::FixedDeltaTime - 1e-9;
        while (world.clock().fixedTime() < target) {
            world.step();
        }
        state.PauseTiming();
        field.Refill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CombatStepWithAHundredProjectiles)->Unit(benchmark::kMicrosecond);

/// One game frame (1/60 s: Update, LateUpdate and the physics steps that fall due) of three heroes, a wave
/// of 45 monsters of eleven kinds and 100 projectiles in flight among them.
void BM_CombatFrameOfAMixedWaveWithAHundredProjectiles(benchmark::State& state)
{
    ProjectileField field;
    if (!field.Build(state, MixedKinds)) {
        return;
    }
    std::map<int, int> kinds;
    for (const MonsterActor* monster : field.monsters) {
        ++kinds[monster->MonsterTableID];
    }
    for (auto _ : state) {
        field.world.step();
        state.PauseTiming();
        field.Refill();
        state.ResumeTiming();
    }
    state.counters["monsters"] = static_cast<double>(field.monsters.size());
    state.counters["kinds"] = static_cast<double>(kinds.size());
}
BENCHMARK(BM_CombatFrameOfAMixedWaveWithAHundredProjectiles)->Unit(benchmark::kMicrosecond);

}  // namespace
