#pragma once
// Helpers of the design-table tests: tables loaded from inline JSON, accounts and main heroes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/ServerInfo.h"
#include "combat/actions/PCActor.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MainToIngameBase.h"
#include "data/TextAsset.h"
#include "engine/testing/WorldTest.h"

namespace datatest {

/// A driver that knows the main heroes of both sides (either may be null).
class MainHeroDriver : public MainToIngameBase {
public:
    PCActor* player = nullptr;
    PCActor* enemy = nullptr;
    PCActorBase* GetMainPcActor(bool bEnemy) override { return bEnemy ? enemy : player; }
};

/// A world with helpers to load tables from text and to set up both sides of a duel.
class DataTest : public engine::testing::WorldTest {
protected:
    /// Adds a table component holding `json` to a new object; the table loads as it wakes.
    template <class T>
    T& LoadTable(std::string json, std::string assetName = "Table_Test")
    {
        engine::SceneObject& object = world().createObject(assetName);
        return object.addComponent<T>(TextAsset{std::move(assetName), std::move(json)});
    }

    /// The error lines that are column-check messages.
    std::vector<std::string> KeyCheckLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : errorLines()) {
            if (line.find(" 파일에는 ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// A live account with empty weapon, symbol and relic collections.
    SC_UserInfo& LiveAccount()
    {
        ServerInfo* server = ServerInfo::Instance();
        if (!server->m_UserInfo) {
            server->m_UserInfo = std::make_shared<SC_UserInfo>();
            server->m_UserInfo->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
            server->m_UserInfo->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
            server->m_UserInfo->Relics = std::make_shared<SC_UserInfo::RelicMap>();
        }
        return *server->m_UserInfo;
    }

    /// A duel opponent's document with empty weapon, symbol and relic collections.
    SC_UserInfo_ServerRead& EnemyAccount()
    {
        ServerInfo* server = ServerInfo::Instance();
        if (!server->m_EnemyUserInfo) {
            server->m_EnemyUserInfo = std::make_shared<SC_UserInfo_ServerRead>();
            server->m_EnemyUserInfo->Weapons = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>();
            server->m_EnemyUserInfo->Symbols = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>();
            server->m_EnemyUserInfo->Relics = std::make_shared<SC_UserInfo_ServerRead::RelicMap>();
        }
        return *server->m_EnemyUserInfo;
    }

    /// Puts a main hero on the field for a side, carrying the given rows (either may be null).
    PCActor& PlaceMainHero(bool bEnemy, const PcWeaponData* weapon, const PcSymbolData* symbol)
    {
        PCActor*& slot = bEnemy ? enemyHero_ : playerHero_;
        if (slot == nullptr) {
            slot = &world().createObject(bEnemy ? "EnemyHero" : "Hero").addComponent<PCActor>();
        }
        slot->m_pPcWeaponData = weapon;
        slot->m_pPcSymbolData = symbol;
        if (driver_ == nullptr) {
            driver_ = &world().createObject("Driver").addComponent<MainHeroDriver>();
        }
        (bEnemy ? driver_->enemy : driver_->player) = slot;
        return *slot;
    }

    /// Puts a HUD on the field with three hidden badges (0 missions, 2 inventory).
    InGameUIMgrBase& PlaceHud()
    {
        InGameUIMgrBase& hud = world().createObject("HUD").addComponent<InGameUIMgrBase>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& badge = world().createObject("Badge" + std::to_string(i));
            badge.setActive(false);
            hud.gos_noti.emplace_back(&badge);
        }
        return hud;
    }

    /// Takes a side's main hero off the field.
    void RemoveMainHero(bool bEnemy)
    {
        (bEnemy ? enemyHero_ : playerHero_) = nullptr;
        if (driver_ != nullptr) {
            (bEnemy ? driver_->enemy : driver_->player) = nullptr;
        }
    }

    template <class Record>
    static Record Equipment(const std::string& id, std::uint64_t level, bool obtained)
    {
        Record record;
        record.EquipmentID = id;
        record.Level = level;
        record.MaxLevel = 100;
        record.Obtained = obtained;
        return record;
    }

private:
    PCActor* playerHero_ = nullptr;
    PCActor* enemyHero_ = nullptr;
    MainHeroDriver* driver_ = nullptr;
};

/// A table text: {"version": <version>, "<rowKey>": [<rows>]}.
inline std::string TableText(const std::string& rowKey, const std::string& rows, const std::string& version = "1")
{
    return "{\"version\":" + version + ",\"" + rowKey + "\":[" + rows + "]}";
}

}  // namespace datatest
