#pragma once
// A world for the shop: the growth fixture with small draw tables (weapons, symbols, heroes, relics,
// bonus rows) and an account that owns an entry for every row.

#include <string>
#include <vector>

#include "GrowthTestSupport.h"
#include "account/SC_Drawlots.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/eShopDrawlots.h"
#include "tests/services/BackendFrames.h"

namespace shoptest {

/// One weapon row: its enumeration name, grade letter, draw weight and base stone cost.
struct WeaponSpec {
    std::string id;
    std::string grade;
    int weight;
    int stone = 10;
};

class ShopTest : public growthtest::GrowthTest {
protected:
    ShopTest();

    /// The growth tables, the weapons given, one symbol, two relics (D and A, weights 1) and bonus rows
    /// of `bonusRows` steps per kind (each 50 draws, grades C to A).
    void LoadShopTables(const std::vector<WeaponSpec>& weapons, int bonusRows = 2);
    /// The live account with `diamonds`, an entry for every weapon, symbol and relic row.
    SC_UserInfo& ShopAccount(double diamonds);
    /// The live account made by ShopAccount.
    static SC_UserInfo& Live() { return *ServerInfo::Instance()->m_UserInfo; }
    static SC_Drawlots& Counter(eShopDrawlots kind) { return Live().Common->list_Drawlots[static_cast<std::size_t>(kind)]; }
    /// Lets the back-end answer every call made so far, then runs one frame (which delivers them).
    void Answer();
    /// Answer() frame by frame until `done` holds; false when it did not within `maxFrames`.
    template <class F>
    bool AnswerUntil(F&& done, int maxFrames = 5000)
    {
        return services::testing::AnswerUntil(world(), std::forward<F>(done), maxFrames);
    }
    /// Answers back-end calls and runs frames until `seconds` of game time have passed.
    void AnswerFor(double seconds);
    /// The Data of the newest save of section `section` that reached the back-end (null when none).
    nlohmann::ordered_json LastSaved(int section);

    static std::vector<WeaponSpec> Weapons();
};

}  // namespace shoptest
