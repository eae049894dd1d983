/*
 * Reads weapon, symbol and relic levels for the player or the duel opponent. The two accounts are
 * different types, so each look-up picks the side's account first and hands its map to a shared
 * template. A missing account yields nothing and logs nothing; a missing collection or record goes
 * through ReportSkipped, which logs it once. Relic look-ups also pass through a per-thread cache
 * of record pointers, which relies on a side's map being replaced, not refilled.
 */
#include "data/SideCollections.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "account/ServerInfo.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

// Returns the stored level unchanged; turning it into a step is left to the caller. An empty
// result means "no record", which a caller can tell from a stored level of 0.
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

// A missing map counts as an empty collection here and is not reported. The key is passed by
// reference, so a visitor that keeps it beyond the call must copy it.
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

// The relic formulas ask for the same few records several times a frame. A record found once is kept
// beside its map and its id: records are never removed and stay in place while others are added, and a
// side's map is replaced rather than refilled, so the kept record is the one its id names for as long as
// that map is the side's map. Holding the map keeps its address from going to a newer one.
template <class Map>
class FoundRecords {
public:
    using Record = std::remove_cvref_t<decltype(*std::declval<const Map&>().Find(std::string_view()))>;

    // The map must not be null: an unused slot holds a null map, so a null argument with an empty
    // id would match it, and any other id would go on to dereference null.
    const Record* find(const std::shared_ptr<Map>& map, std::string_view id)
    {
        Slot& slot = slots_[slotOf(id)];
        // Both parts must match. The map check drops records of a replaced account, the id check
        // catches two ids that share a slot.
        if (slot.map.get() == map.get() && slot.id == id) {
            return slot.record;
        }
        const Record* record = map->Find(id);
        // A miss is not kept, because the record may be added to the same map later. The slot then
        // goes on serving the id it held before.
        if (record != nullptr) {
            slot.map = map;
            slot.id.assign(id);
            slot.record = record;
        }
        return record;
    }

private:
    // The id is a copy, since the caller's view may end before the next look-up. The record is a
    // pointer rather than copied levels, so a level-up shows at once.
    struct Slot {
        std::shared_ptr<const Map> map;
        std::string id;
        const Record* record = nullptr;
    };

    // Ids are mostly the same table strings asked again, so their address picks the slot.
    static std::size_t slotOf(std::string_view id)
    {
        // The address is a hint and never proves a match. The same text at another address may
        // fill a second slot, and another text at a reused address fails the id comparison in
        // find.
        const auto at = reinterpret_cast<std::uintptr_t>(id.data());
        return ((at >> 3) ^ (at >> 9) ^ id.size()) % kSlots;
    }

    // Ids that fall on the same slot overwrite each other, which costs a new search in the map but
    // does not change the result.
    static constexpr std::size_t kSlots = 16;
    std::array<Slot, kSlots> slots_;
};

// Checks the map before asking the cache, as find requires, and copies both levels out of the
// record.
template <class Map>
std::optional<SideCollections::RelicLevels> relicLevelsIn(FoundRecords<Map>& found, const std::shared_ptr<Map>& map,
                                                          bool bEnemy, std::string_view id)
{
    if (!map) {
        SideCollections::ReportSkipped(bEnemy, "Relics", id, "the collection is missing");
        return std::nullopt;
    }
    const auto* record = found.find(map, id);
    if (record == nullptr) {
        SideCollections::ReportSkipped(bEnemy, "Relics", id, "no record has this id");
        return std::nullopt;
    }
    return SideCollections::RelicLevels{record->Level, record->TranscendenceLevel};
}

}  // namespace

SC_UserInfo* SideCollections::LiveAccount()
{
    return ServerInfo::Account();
}

SC_UserInfo_ServerRead* SideCollections::EnemyAccount()
{
    // A borrowed pointer: m_EnemyUserInfo keeps the document, so fetch it again rather than store
    // it across a change of opponent.
    return ServerInfo::Instance()->m_EnemyUserInfo.get();
}

bool SideCollections::HasAccount(bool bEnemy)
{
    return bEnemy ? EnemyAccount() != nullptr : LiveAccount() != nullptr;
}

// An empty collection still counts as present. Get_WeaponLevel asks this first and so returns 0
// without the log line that WeaponLevel would write for a missing collection.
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
    if (bEnemy) {
        const SC_UserInfo_ServerRead* account = EnemyAccount();
        if (account == nullptr) {
            return std::nullopt;
        }
        // Each side has its own cache, so player and opponent look-ups do not push each other out,
        // and each thread fills its own slots without locking them.
        thread_local FoundRecords<SC_UserInfo_ServerRead::RelicMap> found;
        return relicLevelsIn(found, account->Relics, bEnemy, id);
    }
    const SC_UserInfo* account = LiveAccount();
    if (account == nullptr) {
        return std::nullopt;
    }
    thread_local FoundRecords<SC_UserInfo::RelicMap> found;
    return relicLevelsIn(found, account->Relics, bEnemy, id);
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
    // The reason is not part of the key: an id first reported for a missing collection stays
    // silent if later its record is missing. The transparent std::less<> is what allows the search
    // by string views.
    static WorldStatic<std::set<Key, std::less<>>> reported;
    std::set<Key, std::less<>>& seen = reported.get();
    if (seen.find(std::tuple<bool, std::string_view, std::string_view>(bEnemy, collection, id)) != seen.end()) {
        return;
    }
    seen.emplace(bEnemy, std::string(collection), std::string(id));
    VoUtil::LogError("{0} of the {1}: \"{2}\" skipped, counted as level 0 ({3})", collection,
                     bEnemy ? "duel opponent" : "player", id, why);
}
