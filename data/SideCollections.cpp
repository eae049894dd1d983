#include "data/SideCollections.h"

#include <set>
#include <string>
#include <tuple>

#include "account/ServerInfo.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

template <class Map>
std::optional<std::uint64_t> levelIn(const std::shared_ptr<Map>& map, bool bEnemy, std::string_view collection,
                                     std::string_view id)
{
    if (!map) {
        SideCollections::ReportSkipped(bEnemy, collection, id, "the collection is missing");
        return std::nullopt;
    }
    const auto* record = map->Find(id);
    if (record == nullptr) {
        SideCollections::ReportSkipped(bEnemy, collection, id, "no record has this id");
        return std::nullopt;
    }
    return record->Level;
}

template <class Map>
void visitObtained(const std::shared_ptr<Map>& map, const std::function<void(const std::string&)>& visit)
{
    if (!map) {
        return;
    }
    for (const auto& [id, record] : *map) {
        if (record.Obtained) {
            visit(id);
        }
    }
}

}  // namespace

SC_UserInfo* SideCollections::LiveAccount()
{
    return ServerInfo::Account();
}

SC_UserInfo_ServerRead* SideCollections::EnemyAccount()
{
    return ServerInfo::Instance()->m_EnemyUserInfo.get();
}

bool SideCollections::HasAccount(bool bEnemy)
{
    return bEnemy ? EnemyAccount() != nullptr : LiveAccount() != nullptr;
}

bool SideCollections::HasWeapons(bool bEnemy)
{
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr && account->Weapons != nullptr;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr && account->Weapons != nullptr;
}

bool SideCollections::HasSymbols(bool bEnemy)
{
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr && account->Symbols != nullptr;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr && account->Symbols != nullptr;
}

bool SideCollections::HasRelics(bool bEnemy)
{
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr && account->Relics != nullptr;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr && account->Relics != nullptr;
}

std::optional<std::uint64_t> SideCollections::WeaponLevel(bool bEnemy, std::string_view id)
{
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr ? levelIn(account->Weapons, bEnemy, "Weapons", id) : std::nullopt;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr ? levelIn(account->Weapons, bEnemy, "Weapons", id) : std::nullopt;
}

std::optional<std::uint64_t> SideCollections::SymbolLevel(bool bEnemy, std::string_view id)
{
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr ? levelIn(account->Symbols, bEnemy, "Symbols", id) : std::nullopt;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr ? levelIn(account->Symbols, bEnemy, "Symbols", id) : std::nullopt;
}

std::optional<SideCollections::RelicLevels> SideCollections::RelicLevel(bool bEnemy, std::string_view id)
{
    const auto levelsOf = [&](const auto& map) -> std::optional<RelicLevels> {
        if (!map) {
            ReportSkipped(bEnemy, "Relics", id, "the collection is missing");
            return std::nullopt;
        }
        const auto* record = map->Find(id);
        if (record == nullptr) {
            ReportSkipped(bEnemy, "Relics", id, "no record has this id");
            return std::nullopt;
        }
        return RelicLevels{record->Level, record->TranscendenceLevel};
    };
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        return account != nullptr ? levelsOf(account->Relics) : std::nullopt;
    }
    const SC_UserInfo* account = LiveAccount();
    return account != nullptr ? levelsOf(account->Relics) : std::nullopt;
}

void SideCollections::ForEachObtainedWeapon(bool bEnemy, const std::function<void(const std::string&)>& visit)
{
    if (bEnemy) {
        if (const SC_UserInfo_ServerRead* account = EnemyAccount()) {
            visitObtained(account->Weapons, visit);
        }
        return;
    }
    if (const SC_UserInfo* account = LiveAccount()) {
        visitObtained(account->Weapons, visit);
    }
}

void SideCollections::ForEachObtainedSymbol(bool bEnemy, const std::function<void(const std::string&)>& visit)
{
    if (bEnemy) {
        if (const SC_UserInfo_ServerRead* account = EnemyAccount()) {
            visitObtained(account->Symbols, visit);
        }
        return;
    }
    if (const SC_UserInfo* account = LiveAccount()) {
        visitObtained(account->Symbols, visit);
    }
}

void SideCollections::ReportSkipped(bool bEnemy, std::string_view collection, std::string_view id, std::string_view why)
{
    // Asked every step for an id the account lacks: a repeat is found by views, without a new key.
    using Key = std::tuple<bool, std::string, std::string>;
    static WorldStatic<std::set<Key, std::less<>>> reported;
    std::set<Key, std::less<>>& seen = reported.get();
    if (seen.find(std::tuple<bool, std::string_view, std::string_view>(bEnemy, collection, id)) != seen.end()) {
        return;
    }
    seen.emplace(bEnemy, std::string(collection), std::string(id));
    VoUtil::LogError("{0} of the {1}: \"{2}\" skipped, counted as level 0 ({3})", collection,
                     bEnemy ? "duel opponent" : "player", id, why);
}
