#pragma once
// The collections of one side of a duel, as the equipment formulas read them: the player's live
// account (bEnemy false) or the duel opponent's downloaded document (bEnemy true).
//
// The opponent's document was written by another player's client, so nothing in it is trusted: a
// record that is missing, or an id that names no table row, is skipped (level 0) and logged once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SC_UserInfo;
class SC_UserInfo_ServerRead;

/// Look-ups in a side's weapon, symbol and relic collections.
class SideCollections {
public:
    /// Levels of a relic record.
    struct RelicLevels {
        int Level = 0;
        int TranscendenceLevel = 0;
    };

    /// The live account, or null (none yet).
    static SC_UserInfo* LiveAccount();
    /// The duel opponent's document, or null (no duel loaded).
    static SC_UserInfo_ServerRead* EnemyAccount();

    static bool HasAccount(bool bEnemy);
    static bool HasWeapons(bool bEnemy);
    static bool HasSymbols(bool bEnemy);
    static bool HasRelics(bool bEnemy);

    /// The stored Level of a weapon record; nothing (logged once) when the collection or record is missing.
    static std::optional<std::uint64_t> WeaponLevel(bool bEnemy, std::string_view id);
    /// The stored Level of a symbol record; nothing (logged once) when the collection or record is missing.
    static std::optional<std::uint64_t> SymbolLevel(bool bEnemy, std::string_view id);
    /// The levels of a relic record; nothing (logged once) when the collection or record is missing.
    static std::optional<RelicLevels> RelicLevel(bool bEnemy, std::string_view id);

    /// Calls `visit` with the key of every obtained weapon record, in collection order.
    static void ForEachObtainedWeapon(bool bEnemy, const std::function<void(const std::string& id)>& visit);
    /// Calls `visit` with the key of every obtained symbol record, in collection order.
    static void ForEachObtainedSymbol(bool bEnemy, const std::function<void(const std::string& id)>& visit);

    /// Logs one error line about a skipped id, once per world for each side, collection and id.
    static void ReportSkipped(bool bEnemy, std::string_view collection, std::string_view id, std::string_view why);
};
