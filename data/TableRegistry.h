#pragma once
// The design tables that the "Tables" template puts on the table holder.
//
// Each table class registers itself from its .cpp with a static TableRegistration, naming its text
// asset; the holder's template adds one component per registration, so a table added later needs no
// change here.

#include <functional>
#include <string>
#include <vector>

#include "data/TextAsset.h"
#include "engine/core/SceneObject.h"

/// The registered design tables.
class TableRegistry {
public:
    /// Adds the table's component, holding `json`, to the holder's object.
    using Factory = std::function<void(engine::SceneObject& holder, TextAsset json)>;

    struct Entry {
        /// Asset name under "tables/" (also the name in load messages), e.g. "Table_Player".
        std::string assetName;
        Factory make;
    };

    /// Registers a table. Usually done by a static TableRegistration.
    static void Register(std::string assetName, Factory make);
    /// Every registered table, sorted by asset name.
    static std::vector<Entry> Entries();
};

/// Registers a table from a static object in the table's .cpp.
struct TableRegistration {
    TableRegistration(std::string assetName, TableRegistry::Factory make)
    {
        TableRegistry::Register(std::move(assetName), std::move(make));
    }
};
