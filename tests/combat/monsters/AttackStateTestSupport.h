#pragma once
// A wave with two heroes and monsters whose machines play one clip, for the shared attack states.

#include <memory>
#include <string>
#include <utility>

#include "MonsterTestSupport.h"
#include "combat/actions/WeaponActor.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/nav/NavAgent.h"
#include "framework/RandomSource.h"

namespace attacktest {

using engine::Vector3;

class AttackStateTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables();
        LoadMonsterTables();
        waves = &Map(3, true);
        for (auto& [id, monster] : waves->list_NextMonster[0]) {
            monster->gameObject().setActive(false);
        }
        main = &Hero(1, true);
        companion = &Hero(2, false);
        companion->transform().setPosition({200.0f, 0.0f, 200.0f});
        for (PCActor* hero : {main, companion}) {
            hero->Set_MaxHP(1e9);
            hero->Set_HP(1e9);
        }
        Drv().mainHero[0] = main;
        Drv().party = {main, companion};
        waves->pPCActor = main;
        // Without a symbol the heroes neither dodge nor reduce a hit: a hit takes its full damage.
        main->m_pPcSymbolData = nullptr;
        RandomSource::Seed(3);
    }

    /// A monster at `at` facing +z, levelled for wave 0, whose machine plays the clip "Atk" (1 s, once).
    MonsterActor& Mob(Vector3 at, bool boss = false)
    {
        MonsterActor& monster = Monster(1, boss);
        waves->AddMonster(monster);
        monster.transform().setPosition(at);
        monster.Init(false, 0);
        Behave(monster);
        engine::ClipPlayer& player = monster.gameObject().addComponent<engine::ClipPlayer>();
        player.addClip(engine::AnimationClip::Make("Atk", 1.0f, engine::WrapMode::Once));
        monster.m_cAction->m_pAnimation = &player;
        // An agent of its own keeps the behaviour factory from replacing this machine; it starts off.
        engine::NavAgent& agent = monster.gameObject().addComponent<engine::NavAgent>();
        agent.setEnabled(false);
        monster.m_pNavi = &agent;
        return monster;
    }

    /// Registers a state made from the arguments (after the id and clip "Atk") on the monster's machine.
    template <class S, class... A>
    S& Install(MonsterActor& monster, eAction id, A&&... args)
    {
        auto state = std::make_unique<S>(id, "Atk", monster.m_cAction.get(), std::forward<A>(args)...);
        S& made = *state;
        monster.m_cAction->CreateState(std::move(state));
        return made;
    }

    /// Puts the monster's clip at normalised time t.
    static void At(MonsterActor& monster, float t)
    {
        monster.gameObject().getComponent<engine::ClipPlayer>()->setNormalizedTime("Atk", t);
    }

    /// Damage the hero has taken so far.
    static double Taken(const PCActor& hero) { return hero.Get_MaxHP() - hero.Get_HP(); }

    /// Registers a projectile template of each kind ("Weapon/<kind>").
    void Weapons(std::initializer_list<eWeapon> kinds)
    {
        for (eWeapon kind : kinds) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
    }

    /// The active projectiles of a kind.
    std::vector<WeaponActor*> Flying(eWeapon kind)
    {
        std::vector<WeaponActor*> out;
        for (WeaponActor* shot : world().findObjectsOfType<WeaponActor>(false)) {
            if (shot->m_eWeapon == kind) {
                out.push_back(shot);
            }
        }
        return out;
    }

    MonsterInfo* waves = nullptr;
    PCActor* main = nullptr;
    PCActor* companion = nullptr;
};

}  // namespace attacktest
