#pragma once
// A world with the monster tables: levelling row i has HP 1000 + i, attack 100 + i and gold 10 + i.

#include <algorithm>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/MonsterActor.h"
#include "data/Table_GolVolAttack.h"
#include "engine/physics/BoxCollider.h"
#include "framework/GameLayers.h"
#include "framework/Single.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"

namespace monstertest {

/// A driver with a party list that records the map hand-over and the party moves.
class WaveDriver : public combattest::DriverStandIn {
public:
    std::vector<PCActor*> party;
    int nextMaps = 0;
    int joinResets = 0;
    std::vector<bool> partyMoves;

    std::vector<PCActorBase*> GetPcList(bool) override { return {party.begin(), party.end()}; }
    void ResetJoinHeroes() override { ++joinResets; }
    void Go_NextMap() override { ++nextMaps; }
    void SetPcPostion(engine::SceneObject*, bool bInit) override { partyMoves.push_back(bInit); }
};

/// A HUD that records the wave hooks as text, in order ("gauge 1 0.5", "banner", ...).
class WaveHud : public combattest::HudStandIn {
public:
    std::vector<std::string> calls;
    void SetWaveGage(int iWave, float fRatio) override { calls.push_back("gauge " + std::to_string(iWave) + " " + std::to_string(fRatio)); }
    void ToggleBoss(bool bBoss, int) override { calls.push_back(bBoss ? "boss on" : "boss off"); }
    void SetStage(int iStage) override { calls.push_back("stage " + std::to_string(iStage)); }
    void ShowNextWave() override { calls.push_back("next wave"); }
    void NextWaveEfect() override { calls.push_back("banner"); }
    void ShowBossInfo(int) override { calls.push_back("boss info"); }
    bool Saw(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

class MonsterTest : public combattest::CombatTest {
protected:
    /// Monster rows 1 (Dog, melee) and 2 (Griffin, ranged); 700 levelling rows; gold-raid stage 1
    /// reads row 500. The account is on repeat 1, stage 1.
    void LoadMonsterTables()
    {
        LoadTable<Table_MonsterInfo>(
            "Table_MonsterInfo",
            combattest::TableText("table_monsterinfo",
                                  R"({"MonsterTableID":1,"HP":5,"Name":"Dog","Type":"Melee","MoveSpeed":2,"CollsionSize":1.5},)"
                                  R"({"MonsterTableID":2,"HP":5,"Name":"Griffin","Type":"Ranged","MoveSpeed":2,"CollsionSize":1})"));
        std::string levels;
        for (int i = 0; i < 700; ++i) {
            levels += std::string(i ? "," : "") + "{\"HP\":" + std::to_string(1000 + i) + ",\"Attack\":" +
                      std::to_string(100 + i) + ",\"DropGold\":" + std::to_string(10 + i) + "}";
        }
        LoadTable<Table_MonsterLeveling>("Table_MonsterLeveling", combattest::TableText("table_monsterleveling", levels));
        LoadTable<Table_GolVolAttack>("Table_GolVolAttack",
                                      combattest::TableText("table_golvolattack", R"({"Index":1,"MonsterLevelingIndex":500})"));
        SC_UserInfo& account = Account();
        account.Common->Repeat = 1;
        account.Common->Stage = 1;
        account.SeasonPass = std::make_shared<SC_SeasonPass>();
        Drv();
    }

    WaveDriver& Drv()
    {
        if (driver == nullptr) {
            driver = &world().createObject("MainToIngame").addComponent<WaveDriver>();
        }
        return *driver;
    }
    WaveHud& WHud()
    {
        if (hud == nullptr) {
            hud = &world().createObject("InGameUIMgr").addComponent<WaveHud>();
        }
        return *hud;
    }

    /// A map of `groups` wave groups: group 0 holds two monsters, the others one; the third group of
    /// every stage holds a boss. Monsters are stored inactive unless `storedActive`. The manager wakes.
    MonsterInfo& Map(int groups = 45, bool storedActive = false)
    {
        engine::SceneObject& root = world().createObject("MonsterInfo");
        root.setActive(false);
        for (int g = 0; g < groups; ++g) {
            engine::SceneObject& group = world().createObject("Wave" + std::to_string(g), &root);
            for (int k = 0; k < (g == 0 ? 2 : 1); ++k) {
                MonsterActor& monster = Monster(1, g % 3 == 2, &group, storedActive);
                monster.transform().setLocalPosition({static_cast<float>(k), 0.0f, static_cast<float>(g)});
            }
        }
        MonsterInfo& waves = root.addComponent<MonsterInfo>();
        root.setActive(true);
        return waves;
    }

    /// A map of three groups whose first wave stands empty: its stored monsters are taken far off and
    /// out of play, so a test places the monsters it needs.
    MonsterInfo& EmptyFirstWave()
    {
        MonsterInfo& waves = Map(3, true);
        for (auto& [id, monster] : waves.list_NextMonster[0]) {
            monster->transform().setPosition(engine::Vector3(100.0f + static_cast<float>(id), 0.0f, 100.0f));
            monster->gameObject().setActive(false);
        }
        waves.m_dicEnemy.clear();
        return waves;
    }

    /// Reports the death of every monster of the current group.
    void KillWave(MonsterInfo& waves)
    {
        std::vector<int> ids;
        for (auto& [id, monster] : *waves.CurrentGroup()) {
            ids.push_back(id);
        }
        for (int id : ids) {
            waves.DieMonster(id);
        }
    }

    /// Active monsters of group g.
    int Shown(MonsterInfo& waves, int g)
    {
        int n = 0;
        for (auto& [id, monster] : waves.list_NextMonster.at(static_cast<size_t>(g))) {
            n += monster->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }

    /// A wall through `center` on `layer`, 10 wide along x and 0.2 thick, with `tag`.
    engine::SceneObject& Wall(engine::Vector3 center, int layer, const std::string& tag = "Untagged")
    {
        Single::Physics();  // names the layers
        engine::SceneObject& wall = world().createObject("Wall");
        wall.setLayer(layer);
        wall.setTag(tag);
        wall.transform().setPosition(center);
        wall.addComponent<engine::BoxCollider>(engine::Vector3(10.0f, 4.0f, 0.2f));
        return wall;
    }

    /// Gives a monster a plain machine in `state` (with Idle, Spawn, Run, Attck, Damage and Die).
    MonsterAction& Behave(MonsterActor& monster, eAction state = eAction::Idle)
    {
        monster.m_cAction = std::make_unique<MonsterAction>();
        monster.m_cAction->Monsterinit(nullptr, &monster);
        for (eAction id : {eAction::Idle, eAction::Spawn, eAction::Run, eAction::Attck, eAction::Damage, eAction::Die}) {
            monster.m_cAction->CreateState(std::make_unique<ActionState>(id, "", monster.m_cAction.get()));
        }
        monster.m_cAction->ChangeToState(state, 0.0f);
        return *monster.m_cAction;
    }

    WaveDriver* driver = nullptr;
    WaveHud* hud = nullptr;

    /// A monster of `tableId` under `parent` (or the scene root), woken.
    MonsterActor& Monster(int tableId, bool boss = false, engine::SceneObject* parent = nullptr, bool active = true)
    {
        engine::SceneObject& object = world().createObject("Monster" + std::to_string(tableId), parent);
        object.setActive(false);
        MonsterActor& monster = object.addComponent<MonsterActor>();
        monster.MonsterTableID = tableId;
        monster.m_bBoss = boss;
        object.setActive(active);
        return monster;
    }
};

}  // namespace monstertest
