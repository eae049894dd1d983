#pragma once
// Stand-ins for what combat reads above itself (driver, HUD, HP bars, map), and a world with the
// tables and the account a hero needs.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/ServerInfo.h"
#include "combat/actions/HPSliderBase.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/TextAsset.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/MapInfoBase.h"

namespace combattest {

/// An HP bar that records what it was told.
class BarStandIn : public HPSliderBase {
public:
    std::vector<float> ratios;
    engine::Transform* target = nullptr;
    std::vector<std::pair<std::string, float>> talks;

    void Set(engine::Transform* t) override { target = t; }
    void Set(float fRatio) override { ratios.push_back(fRatio); }
    void SetTalk(const std::string& text, float seconds) override { talks.emplace_back(text, seconds); }
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<BarStandIn>(*this); }
};

/// A HUD with pools of bars and labels that records its hooks.
class HudStandIn : public InGameUIMgrCombatBase {
public:
    std::vector<BarStandIn*> handedBars;
    std::vector<engine::ui::Label*> handedLabels;
    int skillIconCalls = 0;
    std::vector<std::pair<float, int>> expCalls;

    HPSliderBase* GetMonsterHPSlider() override;
    engine::ui::Label* GetDamageUILabel() override;
    void SetSkillIcon() override { ++skillIconCalls; }
    void SetExp(float fRatio, int iLevel) override { expCalls.emplace_back(fRatio, iLevel); }
};

/// A driver whose main heroes the test names.
class DriverStandIn : public MainToIngameCombatBase {
public:
    PCActor* mainHero[2] = {nullptr, nullptr};
    PCActor* GetMainPcActor(bool bEnemy) override { return mainHero[bEnemy ? 1 : 0]; }
};

/// A map record with start points.
class MapStandIn : public MapInfoBase {
public:
    void ToggleObject(bool /*bVisible*/) override {}
};

/// A table text: {"version": 1, "<rowKey>": [<rows>]}.
std::string TableText(const std::string& rowKey, const std::string& rows);
/// A weapon row with the given id, clip prefix and throw speed; `stats` replaces cells of the plain stats.
std::string WeaponRow(const std::string& id, const std::string& ani, float throwSpeed,
                      const std::map<std::string, std::string>& stats = {});
/// A symbol row with HP and growth cells.
std::string SymbolRow(const std::string& id, float hp);
/// A hero row.
std::string HeroRow(int id, bool main, const std::string& weapon, float attackRatio, float hpRatio,
                    const std::string& skill1 = "None");
/// A skill row.
std::string SkillRow(const std::string& id, float value1, float value2, float value3, float value4, bool passive,
                     bool includeMain);
/// A relic row whose value at level 1 is `value`.
std::string RelicRow(const std::string& id, float value);

/// A world with a driver and tables; the account and the heroes are made by each test.
class CombatTest : public engine::testing::WorldTest {
protected:
    /// Adds a table component holding `json` to a new object; it loads as it wakes.
    template <class T>
    T& LoadTable(const std::string& assetName, std::string json)
    {
        engine::SceneObject& object = world().createObject(assetName);
        return object.addComponent<T>(TextAsset{assetName, std::move(json)});
    }

    /// AttackRatio of hero 1 in LoadTables.
    float heroAttackRatio = 1.0f;
    /// Skill1 of hero 2 in LoadTables.
    std::string companionSkill1 = "None";

    /// The driver stand-in (made on first use).
    DriverStandIn& Driver();
    /// The HUD stand-in, its hero bar template included (made on first use).
    HudStandIn& Hud();
    /// The standard tables: heroes 1 (main, LSword_Iron), 2 (Bow_Wooden) and 3
    /// (LSword_Katana, which has no weapon row), 20 levelling rows (row i:
    /// attack 10 + i, HP 100 + 10 i), account levels by 100 experience, the weapons, Symbol_F_1, no
    /// skills and relics unless given.
    void LoadTables(const std::string& skills = "", const std::string& relics = "",
                    const std::map<std::string, std::string>& mainWeaponStats = {});
    /// The live account with `heroes` records (card index i + 1, level 1, transcendence 0) and empty
    /// collections; Common holds the experience and equipped names.
    SC_UserInfo& Account(int heroes = 2);
    /// A hero body of id `index`, set up as it wakes (made inactive, then activated unless asked).
    PCActor& Hero(int index, bool main, bool activate = true, int layer = 0);

private:
    DriverStandIn* driver_ = nullptr;
    HudStandIn* hud_ = nullptr;
};

}  // namespace combattest
