/*
 * Loads the interface texts into one map and serves them in the device's language. Waking
 * publishes the table, fills the map and then gives the UI system a localizer. That localizer
 * captures nothing and goes through the static lookup, so it finds the current table at each call
 * and still yields a text when there is none.
 */
#include "data/Table_Localization.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Localization", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Localization>(std::move(json));
});

// Keeps the key visible on screen, so a label with no text shows which key it asked for.
std::string missingText(std::string_view key)
{
    return std::string(key) + "키 없다.";
}

}  // namespace

Table_Localization* Table_Localization::Instance()
{
    return Registered<Table_Localization>::get();
}

void Table_Localization::Awake()
{
    Registered<Table_Localization>::set(this);
    LoadRows("table_localization", true, [this](TableRowReader& row) {
        std::string key;
        std::string korean;
        std::string english;
        row.Read("Key", key);
        row.Read("Korean", korean);
        row.Read("English", english);
        // One row makes two entries: "Start" gives "Start_Korean" and "Start_English". For a
        // repeated key the first emplace already fails, so the second is not tried and the earlier
        // texts stay.
        if (!dic_Local.emplace(key + "_Korean", std::move(korean)).second ||
            !dic_Local.emplace(key + "_English", std::move(english)).second) {
            row.Fail("the key \"" + key + "\" repeats an earlier row");
        }
    });
    // Labels bound to a key read this table.
    world().system<engine::ui::UiSystem>().setLocalizer(
        [](const std::string& key) { return GetStringOrMissing(key); });
}

std::string Table_Localization::Get_String(std::string_view _key) const
{
    // Asked on every call, so a language change shows at the next one.
    const bool korean = world().device().systemLanguage() == engine::SystemLanguage::Korean;
    // The suffixes must match those added in Awake, or each lookup ends in the missing-key text.
    const std::string lookUp = std::string(_key) + "_" + (korean ? "Korean" : "English");
    const auto it = dic_Local.find(lookUp);
    if (it == dic_Local.end()) {
        return missingText(_key);
    }
    return it->second;
}

std::string Table_Localization::GetStringOrMissing(std::string_view _key)
{
    const Table_Localization* table = Instance();
    return table != nullptr ? table->Get_String(_key) : missingText(_key);
}
