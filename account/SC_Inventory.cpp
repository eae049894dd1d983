/*
 * Changes item counts and new flags in the inventory. Adding and taking both look the entry up by
 * its kind's name and check the amount before touching anything, so a refused call leaves the
 * count, flags and badge alone. Neither creates or removes entries.
 */
#include "account/SC_Inventory.h"

#include <limits>

#include "account/ServerSaveBase.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"

namespace {

std::string KindName(eItem kind)
{
    const auto name = EnumToName(kind);
    // A value without an enumerator name becomes its decimal number, which still identifies it in
    // the error lines.
    return name ? std::string(*name) : std::to_string(static_cast<int>(kind));
}

}  // namespace

void SC_Inventory::Add_Inven(eItem eItem, std::uint64_t value)
{
    const std::string name = KindName(eItem);
    SC_InventoryData* entry = Dic_Inventory.Find(name);
    if (entry == nullptr) {
        VoUtil::LogError("Add_Inven : no inventory entry for {0}; nothing added", name);
        return;
    }
    // Comparing with the room left avoids the wrap that count + value could suffer: with 5 left, 5
    // is accepted and 6 refused.
    if (value > std::numeric_limits<std::uint64_t>::max() - entry->count) {
        VoUtil::LogError("Add_Inven : {0} would overflow its count {1} with {2}; nothing added", name, entry->count,
                         value);
        return;
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->SetBadge(InGameUIMgrBase::InventoryBadge, true);
    }
    entry->count += value;
    entry->bNew = true;
    ServerSaveBase::Add_ServerSave(eServerSave::a8_Inventory);
}

void SC_Inventory::Sub_Inven(eItem eItem, std::uint64_t value)
{
    const std::string name = KindName(eItem);
    SC_InventoryData* entry = Dic_Inventory.Find(name);
    if (entry == nullptr) {
        VoUtil::LogError("Sub_Inven : no inventory entry for {0}; nothing taken", name);
        return;
    }
    // The count is unsigned: taking more than is held would wrap to a huge stock.
    if (value > entry->count) {
        VoUtil::LogError("Sub_Inven : {0} holds {1}, cannot take {2}; nothing taken", name, entry->count, value);
        return;
    }
    // Taking exactly what is held is allowed; the entry then stays with count 0.
    entry->count -= value;
    entry->bNew = false;
    ServerSaveBase::Add_ServerSave(eServerSave::a8_Inventory);
}

void SC_Inventory::AllNotNew()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->SetBadge(InGameUIMgrBase::InventoryBadge, false);
    }
    // The loop binds by reference so that the flags change in the map itself, not in copies.
    for (auto& [name, entry] : Dic_Inventory) {
        entry.bNew = false;
    }
}
