// VoUtil: drop-box contents, diamond boxes, shop buff factors and equipment stats.

#include <cmath>
#include <cstdint>
#include <string>

#include "account/SC_Shop.h"
#include "account/SC_Shop_ServerRead.h"
#include "account/SC_UserInfo.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "account/ServerInfo.h"
#include "data/VoUtil_Data.h"
#include "data/eItem.h"
#include "framework/RandomSource.h"
#include "framework/VoUtil.h"

namespace {

/// One roll: an integer over [0, 1001), 0 to 1000.
int Roll()
{
    return static_cast<int>(RandomSource::RangeInt(0, 1001));
}

/// One of five box kinds by the shared box bands (the kinds stand in this order in eItem's list).
eItem BoxOf(eItem cba, eItem b, eItem a, eItem bas, eItem as)
{
    const int roll = Roll();
    // The bounds are inclusive, so the five kinds get 501, 250, 120, 100 and 30 of the 1001 rolls.
    // A roll of 870 still gives the third kind, 871 the fourth.
    if (roll <= 500) {
        return cba;
    }
    if (roll <= 750) {
        return b;
    }
    if (roll <= 870) {
        return a;
    }
    if (roll <= 970) {
        return bas;
    }
    return as;
}

// Picks a draw ticket in four nearly equal bands: WeaponTicket has 251 of the 1001 rolls, the
// other three 250 each.
eItem TicketOf()
{
    const int roll = Roll();
    if (roll <= 250) {
        return eItem::WeaponTicket;
    }
    if (roll <= 500) {
        return eItem::SymbolTicket;
    }
    if (roll <= 750) {
        return eItem::RelicTicket;
    }
    return eItem::HeroTicket;
}

// Picks a resource pack with two separate rolls, one for the size and one for the kind, so the
// size odds are the same for every kind.
eItem PackOf()
{
    const int sizeRoll = Roll();
    // 601 rolls give small (0), 300 medium (1) and 100 large (2).
    const int size = sizeRoll <= 600 ? 0 : (sizeRoll <= 900 ? 1 : 2);
    const int kindRoll = Roll();
    // Volt is the starting value, so kind rolls above 950 need no branch. A size roll of 700 and a
    // kind roll of 400 give SymbolStoneSmall + 1, the medium symbol-stone pack.
    eItem small = eItem::VoltSmall;
    if (kindRoll <= 300) {
        small = eItem::WeaponStoneSmall;
    } else if (kindRoll <= 600) {
        small = eItem::SymbolStoneSmall;
    } else if (kindRoll <= 900) {
        small = eItem::HeroStoneSmall;
    } else if (kindRoll <= 950) {
        small = eItem::GoldChestSmall;
    }
    // Each pack kind lists its small, medium and large kinds one after another.
    return static_cast<eItem>(static_cast<int>(small) + size);
}

/// The four buff timers of a side's shop record, or null when the side has none.
const double* BuffTimer(int buff, bool bEnemy)
{
    ServerInfo* server = ServerInfo::Instance();
    if (bEnemy) {
        const SC_UserInfo_ServerRead* enemy = server->m_EnemyUserInfo.get();
        if (enemy == nullptr || !enemy->Shop) {
            return nullptr;
        }
        const SC_Shop_ServerRead& shop = *enemy->Shop;
        // The index below is not checked here: `buff` must be 1 to 4, which Doyouhaveabuff
        // ensures. The array is local, but the pointers in it lead into the shop record and
        // outlast the call.
        const double* timers[] = {&shop.BuffTime1, &shop.BuffTime2, &shop.BuffTime3, &shop.BuffTime4};
        return timers[buff - 1];
    }
    const SC_UserInfo* own = server->m_UserInfo.get();
    if (own == nullptr || !own->Shop) {
        return nullptr;
    }
    const SC_Shop& shop = *own->Shop;
    const double* timers[] = {&shop.BuffTime1, &shop.BuffTime2, &shop.BuffTime3, &shop.BuffTime4};
    return timers[buff - 1];
}

}  // namespace

eItem VoUtil::GetDropItem(bool bGetEventKey)
{
    // Of 1001 values, 401 give EventKey, 50 a weapon box, 50 a symbol box, 100 a ticket and 400 a
    // pack. Without EventKey the draw covers only the last 600 values, so packs rise to two in
    // three.
    const int first = static_cast<int>(RandomSource::RangeInt(bGetEventKey ? 0 : 401, 1001));
    if (first <= 400) {
        return eItem::EventKey;
    }
    if (first <= 450) {
        return BoxOf(eItem::WeaponBox_CBA, eItem::WeaponBox_B, eItem::WeaponBox_A, eItem::WeaponBox_BAS,
                     eItem::WeaponBox_AS);
    }
    if (first <= 500) {
        return BoxOf(eItem::SymbolBox_CBA, eItem::SymbolBox_B, eItem::SymbolBox_A, eItem::SymbolBox_BAS,
                     eItem::SymbolBox_AS);
    }
    if (first <= 600) {
        return TicketOf();
    }
    return PackOf();
}

double VoUtil::GetDiaCount()
{
    // The first roll picks the band and the second the amount within it. The upper bounds are
    // exclusive, so 41 makes 40 the largest amount of the first band.
    const int roll = Roll();
    if (roll <= 899) {
        return static_cast<double>(RandomSource::RangeInt(20, 41));
    }
    if (roll <= 989) {
        return static_cast<double>(RandomSource::RangeInt(40, 81));
    }
    if (roll <= 997) {
        return static_cast<double>(RandomSource::RangeInt(100, 201));
    }
    return static_cast<double>(RandomSource::RangeInt(500, 701));
}

float VoUtil::Doyouhaveabuff(int _buff, bool bEnemy)
{
    if (_buff < 1 || _buff > 4) {
        return 1.0f;
    }
    const double* timer = BuffTimer(_buff, bEnemy);
    // A side without a shop record gives a null timer and counts as inactive, the same as a timer
    // that has run out.
    const bool active = timer != nullptr && *timer > 0.0;
    switch (_buff) {
    case 1:
        return active ? 4.0f : 0.0f;
    case 3:
        return active ? 1.5f : 1.0f;
    default:
        return active ? 2.0f : 1.0f;
    }
}

float VoUtil::Get_EquipmentStat(bool _pow, float _base, float _perlevel, std::uint64_t _lv)
{
    // Levels start at 1; a level of 0 would wrap the step to 2^64 - 1, so it reads as the base.
    const std::uint64_t step = _lv > 0 ? _lv - 1 : 0;
    const float k = static_cast<float>(static_cast<double>(step));
    if (_pow) {
        // With base 10, per-level 1.1 and level 3, the step is 2: this branch gives about 12.1,
        // the linear one below 12.2.
        return _base * static_cast<float>(std::pow(static_cast<double>(_perlevel), static_cast<double>(k)));
    }
    return _base + _perlevel * k;
}

std::string VoUtil::Get_EquipmentStatString(bool _pow, float _base, float _perlevel, std::uint64_t _lv, float fRadio,
                                            bool bPercent)
{
    // Only this exact level gets the label; 99998 and 100000 both show a computed number.
    if (_lv == 99999) {
        return "만렙";
    }
    const float shown = Get_EquipmentStat(_pow, _base, _perlevel, _lv) * fRadio;
    std::string text = GetStringNum(static_cast<double>(shown), false);
    if (bPercent) {
        text += "%";
    }
    return text;
}
