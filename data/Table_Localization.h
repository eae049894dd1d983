#pragma once
// The text table of the whole interface: one text per key in Korean and in English.

#include <string>
#include <string_view>
#include <unordered_map>

#include "data/TableBase_Json.h"

/// Texts by key; the language follows the device's system language on every call.
class Table_Localization : public TableBase_Json {
public:
    explicit Table_Localization(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Localization* Instance();

    /// Sets Instance, then loads "table_localization" ("version" 1 required). A repeated key stops the load.
    void Awake() override;

    /// Key + "_Korean" and key + "_English" to the row's texts.
    std::unordered_map<std::string, std::string> dic_Local;

    /// The key's text in Korean on a Korean device, else in English; a key without a row gives the
    /// key followed by "키 없다.".
    std::string Get_String(std::string_view _key) const;

    /// Get_String of the loaded table, or the missing-key text when the table has not loaded.
    static std::string GetStringOrMissing(std::string_view _key);
};
