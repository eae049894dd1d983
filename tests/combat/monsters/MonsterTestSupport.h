#pragma once
// A world with the monster tables: levelling row i has HP 1000 + i, attack 100 + i and gold 10 + i.

#include <string>

#include "CombatTestSupport.h"
#include "combat/monsters/MonsterActor.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"

namespace monstertest {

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
        Driver();
    }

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
