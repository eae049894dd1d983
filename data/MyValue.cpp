/*
 * Keeps the run-time state that several screens share and works out the small rules for
 * transcendence, profile bonuses and duel leagues. The accessors hand out references into one
 * SharedState per world, so a write through them is what the next reader in that world sees. The
 * rule methods do not touch that state. They map a number through fixed tables and thresholds, and
 * the profile bonus also reads the chosen side's account and the profile table.
 */
#include "data/MyValue.h"

#include <algorithm>
#include <array>
#include <vector>

#include "account/ServerInfo.h"
#include "data/Table_ProfileSet.h"
#include "framework/WorldStatic.h"

namespace {

// The initialisers here are the values a world starts with.
struct SharedState {
    bool OneCheckReJoin = false;
    engine::DateTime OneChekTime;
    bool ContinueDrawing = false;
    bool ContinuousPvP = false;
    bool OnDragCenterDelay = false;
    engine::Ref<TimeAttackCard> SelectCard_TimeAttack;
    engine::Ref<TimeAttackCard> SelectCard_GolVolAttack;
    engine::Ref<engine::ui::ScrollView> ScrollView_TimeAttack;
    engine::Ref<engine::ui::ScrollView> ScrollView_GolVolAttack;
    std::map<ePcWeapon, bool> dic_newWeapon;
    std::map<ePcSymbol, bool> dic_newSymbol;
    std::map<int, bool> dic_newPC;
    std::map<eRelicSort, bool> dic_newRelic;
};

// The static is just the holder, built on first use; the state itself is whatever get() returns
// for the current world.
SharedState& state()
{
    static WorldStatic<SharedState> shared;
    return shared.get();
}

// Chance of transcending from each level 0-9.
constexpr std::array<float, 10> TranscendChance = {1.0f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f, 0.01f};

// Profile-set bonus in tenths, for 2 to 24 owned items of one kind.
constexpr std::array<int, 23> ProfileBonusTenths = {10,  15,  25,  35,  50,  75,  100, 150, 200, 250, 300, 350,
                                                    400, 450, 500, 550, 600, 700, 800, 900, 1000, 1100, 1200};

// The two sides have different account types, hence the two branches. A missing account or Common
// section gives an empty list, which the caller counts as no items.
std::vector<int> ownedProfileItems(bool bEnemy)
{
    const ServerInfo* server = ServerInfo::Instance();
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = server->m_EnemyUserInfo.get();
        return account != nullptr && account->Common ? account->Common->Get_ObtainList() : std::vector<int>{};
    }
    const SC_UserInfo* account = server->m_UserInfo.get();
    return account != nullptr && account->Common ? account->Common->Get_ObtainList() : std::vector<int>{};
}

}  // namespace

bool& MyValue::OneCheckReJoin()
{
    return state().OneCheckReJoin;
}

engine::DateTime& MyValue::OneChekTime()
{
    return state().OneChekTime;
}

bool& MyValue::ContinueDrawing()
{
    return state().ContinueDrawing;
}

bool& MyValue::ContinuousPvP()
{
    return state().ContinuousPvP;
}

bool& MyValue::OnDragCenterDelay()
{
    return state().OnDragCenterDelay;
}

engine::Ref<TimeAttackCard>& MyValue::SelectCard_TimeAttack()
{
    return state().SelectCard_TimeAttack;
}

engine::Ref<TimeAttackCard>& MyValue::SelectCard_GolVolAttack()
{
    return state().SelectCard_GolVolAttack;
}

engine::Ref<engine::ui::ScrollView>& MyValue::ScrollView_TimeAttack()
{
    return state().ScrollView_TimeAttack;
}

engine::Ref<engine::ui::ScrollView>& MyValue::ScrollView_GolVolAttack()
{
    return state().ScrollView_GolVolAttack;
}

std::map<ePcWeapon, bool>& MyValue::dic_newWeapon()
{
    return state().dic_newWeapon;
}

std::map<ePcSymbol, bool>& MyValue::dic_newSymbol()
{
    return state().dic_newSymbol;
}

std::map<int, bool>& MyValue::dic_newPC()
{
    return state().dic_newPC;
}

std::map<eRelicSort, bool>& MyValue::dic_newRelic()
{
    return state().dic_newRelic;
}

float MyValue::Get_HeroTranscendValue(int /*iJob*/, int iTranscend)
{
    if (iTranscend == 0) {
        return 1.0f;
    }
    float value = 1.55f;
    // Level 1 skips the loop and keeps 1.55. Level 3 runs it twice: 1.55 x 1.6 x 1.65 = 4.092.
    for (int i = 1; i < iTranscend; ++i) {
        value *= 1.55f + 0.05f * static_cast<float>(i);
    }
    return value;
}

float MyValue::Get_HeroTranscendRandom(int iTranscend)
{
    // The index is the level being left: 0 gives 1.0, 9 gives 0.01, and 10 is already outside the
    // table.
    if (iTranscend < 0 || static_cast<std::size_t>(iTranscend) >= TranscendChance.size()) {
        return 0.0f;
    }
    return TranscendChance[static_cast<std::size_t>(iTranscend)];
}

double MyValue::Get_ProfileBuff(eItem _itemtype, bool bEnemy)
{
    const Table_ProfileSet* table = Table_ProfileSet::Instance();
    if (table == nullptr) {
        return 0.0;
    }
    std::size_t count = 0;
    for (const int id : ownedProfileItems(bEnemy)) {
        const ProfileSetTableData* row = table->Get_ProfileSetData(id);
        // An ID without a row is skipped, while an ID listed twice counts twice.
        if (row != nullptr && row->ItemType == _itemtype) {
            ++count;
        }
    }
    // This test also guards the unsigned subtraction below: with 0 or 1 items, count - 2 would
    // wrap to a huge number and pick the top bonus.
    if (count < 2) {
        return 0.0;
    }
    // Five items give entry 3, so 35 tenths or 3.5. Thirty items are held at entry 22, which gives
    // 120.
    const std::size_t entry = std::min(count - 2, ProfileBonusTenths.size() - 1);
    return static_cast<float>(ProfileBonusTenths[entry]) / 10.0f;
}

int MyValue::Get_League(int _point)
{
    // The thresholds must run from highest to lowest, in step with league counting down from 7.
    // For 3600 points, 9000, 6500 and 5000 fail and 3500 matches, giving league 4.
    constexpr std::array<int, 6> thresholds = {League7, League6, League5, League4, League3, League2};
    int league = 7;
    for (const int threshold : thresholds) {
        if (_point >= threshold) {
            return league;
        }
        --league;
    }
    // Everything below League2 ends here, including totals under League1.
    return 1;
}

int MyValue::Get_LeaguePoint(int _league)
{
    switch (_league) {
    case 2:
        return League2;
    case 3:
        return League3;
    case 4:
        return League4;
    case 5:
        return League5;
    case 6:
        return League6;
    case 7:
        return League7;
    default:
        return League1;
    }
}

int MyValue::Get_LeagueStone(int _lastpoint)
{
    // Matches exact totals, not ranges: 3000 gives 7000 stones, while 3100 falls through to 4000.
    switch (_lastpoint) {
    case 1500:
        return 5000;
    case 2000:
        return 6000;
    case 3000:
        return 7000;
    case 3500:
        return 8000;
    case 4000:
        return 9000;
    case 4500:
        return 10000;
    default:
        return 4000;
    }
}
