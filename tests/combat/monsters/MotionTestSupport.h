#pragma once
// A wave with two heroes standing still in UIIdle and monsters that record the hits they take.

#include <memory>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "combat/actions/PCAction.h"
#include "combat/actions/WeaponAction.h"
#include "combat/actions/WeaponActor.h"
#include "framework/RandomSource.h"

namespace motiontest {

/// One SetDamege call.
struct Blow {
    double damage = 0.0;
    bool critical = false;
    Actor* attacker = nullptr;
};

/// A monster that records its hits and takes no damage.
class Victim : public MonsterActor {
public:
    std::vector<Blow> blows;
    void SetDamege(double iDamege, bool bCritical, double, Actor* pAttacker, const std::string&, bool, bool,
                   eMonsterType) override
    {
        blows.push_back({iDamege, bCritical, pAttacker});
    }
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Victim>(*this); }
};

class MotionTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables("", combattest::RelicRow("Relic_AttackKnockback", 50.0f));
        LoadMonsterTables();
        SC_Relic relic;
        relic.Level = 1;
        relic.Amount = 1;
        relic.Obtained = true;
        Account().Relics->TryAdd("Relic_AttackKnockback", relic);
        waves = &Map(3, true);
        for (auto& [id, monster] : waves->list_NextMonster[0]) {
            monster->gameObject().setActive(false);
        }
        waves->m_dicEnemy.clear();
        main = &Hero(1, true);
        companion = &Hero(2, false);
        for (PCActor* hero : {main, companion}) {
            hero->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        }
        Drv().mainHero[0] = main;
        Drv().party = {main, companion};
        waves->pPCActor = main;
        RandomSource::Seed(3);
    }

    /// A recording monster of the current wave at `at` with a plain machine in Idle.
    Victim& Foe(engine::Vector3 at, bool boss = false)
    {
        engine::SceneObject& object = world().createObject("Victim");
        object.setActive(false);
        Victim& monster = object.addComponent<Victim>();
        monster.MonsterTableID = 1;
        monster.m_bBoss = boss;
        object.setActive(true);
        waves->AddMonster(monster);
        monster.transform().setPosition(at);
        monster.Init(false, 0);
        Behave(monster);
        monster.m_bIsCollision = true;
        waves->m_dicEnemy.clear();
        return monster;
    }

    /// A projectile with machine M (built with `args`) launched by `launcher`'s machine from `at` along +z.
    template <class M, class... Args>
    WeaponActor& Launch(Actor& launcher, engine::Vector3 at, eWeapon kind, double attack, float speed, Args... args)
    {
        engine::SceneObject& body = world().createObject("Shot");
        WeaponActor& shot = body.addComponent<WeaponActor>();
        shot.m_eWeapon = kind;
        auto machine = std::make_shared<M>(args...);
        machine->WeaponInit(nullptr, &shot);
        shot.m_cAction = machine;
        shot.SetStartPosition(at, engine::Quaternion::identity(), engine::Vector3::forward(), *launcher.GetAction(), speed,
                              nullptr, false, nullptr, 0, 0, 0, attack, 0.0f, false, false);
        return shot;
    }

    MonsterInfo* waves = nullptr;
    PCActor* main = nullptr;
    PCActor* companion = nullptr;
};

}  // namespace motiontest
