// ServerInfo: the login-time upkeep of heroes, skills, weapons, symbols and relics.

#include <string>
#include <vector>

#include "account/LocalBackup.h"
#include "account/ServerInfo.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/Table_Skill.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"

namespace {

// Check_PC marks this CardIndex as owned, equipped and auto-joining in a new hero list. It needs a
// row in the hero table, or no hero is marked and an error is logged.
constexpr int StartingHero = 13;
constexpr std::uint64_t StartingMaxLevel = 100;

// Returns a reference, not a copy. The empty list is static so that the reference stays valid when
// there is no table, and callers can loop over the result without a null check.
const std::vector<PlayerData>& HeroRows()
{
    static const std::vector<PlayerData> none;
    const Table_Player* table = Table_Player::Instance();
    return table != nullptr ? table->list_PlayerData : none;
}

SC_PC NewHero(int _cardindex)
{
    SC_PC pc;
    pc.CardIndex = _cardindex;
    pc.Level = 1;
    pc.TranscendLevel = 0;
    return pc;
}

// The pointer goes straight into the list's storage, so a later push_back can invalidate it.
// Check_PC therefore only tests it for null while it adds heroes, and looks heroes up again
// afterwards.
SC_PC* FindHero(SC_UserInfo::PCList& heroes, int _cardindex)
{
    for (SC_PC& pc : heroes) {
        if (pc.CardIndex == _cardindex) {
            return &pc;
        }
    }
    return nullptr;
}

/// Adds the hero's skill at level 1 when it has a name and is missing; true when added.
bool AddSkill(SC_PC& pc, eSkill skill)
{
    if (skill == eSkill::None) {
        return false;
    }
    const auto name = EnumToName(skill);
    if (!name) {
        VoUtil::LogError("Check_PCSkill : hero {0} names skill {1}, which has no name; skipped", pc.CardIndex,
                         static_cast<int>(skill));
        return false;
    }
    // Skills are keyed by enum name, which is why a nameless skill is refused above. An entry that
    // exists is left alone: a skill already at level 7 stays at 7.
    return pc.Skills.TryAdd(std::string(*name), SC_Skill{1});
}

/// The names of the collectable equipment rows, in table order.
template <class Key, class Row, class Keep>
std::vector<std::string> EquipmentNames(const OrderedDictionary<Key, Row>& rows, Keep keep)
{
    std::vector<std::string> names;
    for (const auto& [key, row] : rows) {
        if (!keep(row)) {
            continue;
        }
        // A key without a name is dropped silently here, whereas AddSkill logs it.
        if (const auto name = EnumToName(key)) {
            names.emplace_back(*name);
        }
    }
    return names;
}

/// A new map with every name (the equipped one owned), or the missing names added; true when changed.
bool CheckEquipment(std::shared_ptr<SC_UserInfo::EquipmentMap>& map, const std::vector<std::string>& names,
                    const std::string& equipped, const char* what)
{
    // Must be read before the map is made, as the pointer is no longer null afterwards.
    const bool created = !map;
    if (created) {
        map = std::make_shared<SC_UserInfo::EquipmentMap>();
    }
    bool changed = created;
    for (const std::string& name : names) {
        // TryAdd stands to the left of || so that it runs for each name. With the operands
        // swapped, the first addition would short-circuit the rest.
        changed = map->TryAdd(name, SC_Equipment{name, 1, StartingMaxLevel, 0.0, false}) || changed;
    }
    // Ownership is only granted in a new map. In an existing one the equipped item keeps whatever
    // Obtained value it has.
    if (created) {
        if (SC_Equipment* item = map->Find(equipped)) {
            item->Obtained = true;
        } else {
            VoUtil::LogError("Check_{0} : the starting {0} {1} is no collectable row; not owned", what, equipped);
        }
    }
    return changed;
}

}  // namespace

// Builds the hero list for a new account, or adds heroes the table has gained to an existing one
// and then restores levels from the local backup. Returns true when the list was changed. Heroes
// whose rows have left the table are kept.
bool ServerInfo::Check_PC()
{
    if (!m_UserInfo) {
        return false;
    }
    const std::vector<PlayerData>& rows = HeroRows();
    if (!m_UserInfo->PC) {
        m_UserInfo->PC = std::make_shared<SC_UserInfo::PCList>();
        for (const PlayerData& row : rows) {
            m_UserInfo->PC->push_back(NewHero(row.Player));
        }
        bool starting = false;
        for (SC_PC& pc : *m_UserInfo->PC) {
            if (pc.CardIndex == StartingHero) {
                pc.Obtained = pc.Equip = pc.AutoJoin = true;
                starting = true;
            }
        }
        if (!starting) {
            VoUtil::LogError("Check_PC : the starting hero {0} has no row in the hero table", StartingHero);
        }
        // A new list returns here, before the backups are read, so stored levels are not applied
        // to it.
        return true;
    }
    SC_UserInfo::PCList& heroes = *m_UserInfo->PC;
    bool changed = false;
    for (const PlayerData& row : rows) {
        if (FindHero(heroes, row.Player) == nullptr) {
            heroes.push_back(NewHero(row.Player));
            changed = true;
        }
    }
    // Backups count only when the local stamp is at least as recent as the account's. Without a
    // Common section this is false and the levels stay as they are.
    if (!Get_TicksCompare()) {
        return changed;
    }
    for (const PlayerData& row : rows) {
        SC_PC* pc = FindHero(heroes, row.Player);
        if (pc == nullptr) {
            continue;
        }
        // Levels only go up: a lower backup is an older level-up whose save did arrive.
        const std::string key = LocalBackup::PCLevelKey(row.Player);
        const int stored = LocalBackup::ReadInt(key);
        // With level 10 held, a backup of 12 raises it to 12, while 10 or 8 changes nothing. The
        // backup is then set to 0, which cannot exceed a level of 1 or more, so it is used once.
        if (stored > pc->Level) {
            LocalBackup::Write(key, "0");
            pc->Level = stored;
            changed = true;
        }
    }
    return changed;
}

// Works on the list Check_PC makes, so it does nothing until that exists. Missing skills are added
// and present ones keep their level.
bool ServerInfo::Check_PCSkill()
{
    if (!m_UserInfo || !m_UserInfo->PC) {
        return false;
    }
    const Table_Player* heroTable = Table_Player::Instance();
    Table_Skill* skillTable = Table_Skill::Instance();
    const std::vector<SkillData*> passives = skillTable != nullptr ? skillTable->Get_AllPassiveSkillData()
                                                                   : std::vector<SkillData*>{};
    bool changed = false;
    for (SC_PC& pc : *m_UserInfo->PC) {
        const PlayerData* row = heroTable != nullptr ? heroTable->Get_PlayerData(pc.CardIndex) : nullptr;
        if (row == nullptr) {
            VoUtil::LogError("Check_PCSkill : hero {0} has no row in the hero table; skipped", pc.CardIndex);
            continue;
        }
        // Empty slots hold eSkill::None, which AddSkill ignores without logging.
        for (const eSkill skill : {row->eSkill1, row->eSkill2, row->eSkill3}) {
            changed = AddSkill(pc, skill) || changed;
        }
        for (const SkillData* passive : passives) {
            // A hero whose row has Main set gets only the passives marked IncludeMain; other
            // heroes get all of them.
            if (!row->Main || passive->IncludeMain) {
                changed = AddSkill(pc, passive->SkillID) || changed;
            }
        }
    }
    return changed;
}

// Needs Common first, because the equipped weapon's name is read from it and decides which item of
// a new map is owned.
bool ServerInfo::Check_Weapon()
{
    if (!m_UserInfo || !m_UserInfo->Common) {
        return false;
    }
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    // Only weapons that cost stones to enchant belong in an account.
    const std::vector<std::string> names =
        table != nullptr ? EquipmentNames(table->dic_PcWeapon, [](const PcWeaponData& row) { return row.Stone >= 1; })
                         : std::vector<std::string>{};
    return CheckEquipment(m_UserInfo->Weapons, names, m_UserInfo->Common->Equip_Weapon_Seq, "Weapon");
}

// Works as Check_Weapon does, but with no filter: each symbol row whose key has a name is
// collectable.
bool ServerInfo::Check_Symbol()
{
    if (!m_UserInfo || !m_UserInfo->Common) {
        return false;
    }
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    const std::vector<std::string> names =
        table != nullptr ? EquipmentNames(table->dic_PcSymbolData, [](const PcSymbolData&) { return true; })
                         : std::vector<std::string>{};
    return CheckEquipment(m_UserInfo->Symbols, names, m_UserInfo->Common->Equip_Symbol_Seq, "Symbol");
}

// Relics have no equipped item, so Common is not needed. The key is the row's RelicName itself,
// not an enum name.
bool ServerInfo::Check_Relic()
{
    if (!m_UserInfo) {
        return false;
    }
    const bool created = !m_UserInfo->Relics;
    if (created) {
        m_UserInfo->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    }
    // Starts from created so that a new map counts as a change even when the table is absent and
    // nothing is added.
    bool changed = created;
    if (const Table_Relic* table = Table_Relic::Instance()) {
        for (const RelicData& row : table->list_RelicData) {
            changed = m_UserInfo->Relics->TryAdd(row.RelicName, SC_Relic{}) || changed;
        }
    }
    return changed;
}
