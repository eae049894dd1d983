/*
 * Gives side-mode tests a duel lobby with settable values, helpers that put a component on a named
 * child object, and an opponent's document. Fixtures build their panels in the world that comes
 * from PlayTest. Enemy() fills the document, publishes it through the ServerInfo singleton and
 * returns the same object, so a test can still adjust it before running the code that reads it.
 */
#pragma once
// The side-mode panels of the HUD on their own objects, and an opponent's document for the duel.

#include <memory>
#include <string>

#include "PlayTestSupport.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "play/PvPLobbyBase.h"

namespace playtest {

/// A duel lobby with set values.
class TestLobby : public PvPLobbyBase {
public:
    // Until a test sets them, the enemy rank is -1 while the own rank and points are 0.
    int myRank = 0, enemyRank = -1, myPoint = 0;
    int LobbyMyRank() const override { return myRank; }
    int LobbyEnemyRank() const override { return enemyRank; }
    int LobbyMyPoint() const override { return myPoint; }
};

class SideModeTest : public PlayTest {
protected:
    template <class T>
    engine::Ref<T> Add(engine::SceneObject& parent, const char* name)
    {
        return engine::Ref<T>(&world().createObject(name, &parent).template addComponent<T>());
    }
    engine::Ref<engine::ui::Label> L(engine::SceneObject& parent, const char* name) { return Add<engine::ui::Label>(parent, name); }
    engine::Ref<engine::ui::Sprite> S(engine::SceneObject& parent, const char* name) { return Add<engine::ui::Sprite>(parent, name); }

    /// The opponent's document: deck `a`, `b`, `c`, every hero at `level`.
    SC_UserInfo_ServerRead& Enemy(int a, int b, int c, int level = 1)
    {
        auto enemy = std::make_shared<SC_UserInfo_ServerRead>();
        enemy->Weapons = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>();
        enemy->Symbols = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>();
        enemy->Relics = std::make_shared<SC_UserInfo_ServerRead::RelicMap>();
        enemy->Common = std::make_shared<SC_Common_ServerRead>();
        enemy->Common->PvPJoin1 = a;
        enemy->Common->PvPJoin2 = b;
        enemy->Common->PvPJoin3 = c;
        enemy->Common->ProfileName = "Rival";
        enemy->Common->Equip_Weapon_Seq = "LSword_Iron";
        enemy->PC = std::make_shared<SC_UserInfo_ServerRead::PCList>();
        // The whole range 1 to 24 is obtained, not just the deck, so a deck id in that range has
        // its hero in the list.
        for (int id = 1; id <= 24; ++id) {
            SC_PC_ServerRead pc;
            pc.CardIndex = id;
            pc.Level = level;
            pc.Obtained = true;
            enemy->PC->push_back(pc);
        }
        // Each call replaces the opponent published by the one before.
        ServerInfo::Instance()->m_EnemyUserInfo = enemy;
        return *enemy;
    }
};

}  // namespace playtest
