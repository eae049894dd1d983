#pragma once
// The holder of all design tables: one object, made from the resource template "Tables", that
// carries every table component and survives scene loads.

#include "engine/core/Component.h"

/// The table holder. Cloning the template wakes every table, so all tables have loaded by the time
/// the first read of Instance() returns.
class TableBase : public engine::Component {
public:
    /// Resource path of the holder's template.
    static constexpr const char* TemplatePath = "Tables";
    /// Folder of the tables' text assets, under the assets folder.
    static constexpr const char* AssetFolder = "tables/";

    /// The holder, created from the template on the first read (or after it was destroyed); every
    /// read marks its object to survive scene loads. Null only when the template cannot be made.
    static TableBase* Instance();
};
