/*
 * Builds the one object that holds the design tables and hands it out on demand. A static
 * registration ties buildTables to the template path, and Instance() instantiates that template
 * when its shared reference is empty. Tables are added in the sorted order that
 * TableRegistry::Entries() returns.
 */
#include "data/TableBase.h"

#include <string>

#include "data/TableRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/Registered.h"

namespace {

// The holder's root carries TableBase first and then one component per registered table, each with
// its text asset read from the assets folder.
void buildTables(engine::SceneObject& root)
{
    root.addComponent<TableBase>();
    for (const TableRegistry::Entry& entry : TableRegistry::Entries()) {
        const std::string path = std::string(TableBase::AssetFolder) + entry.assetName;
        std::optional<std::string> text = root.world().resources().loadText(path);
        if (!text) {
            // The table component is still made, with an empty text, so a missing asset does not
            // keep the remaining tables from being built.
            root.world().log().error("Tables: the text asset \"" + path + "\" is missing");
        }
        entry.make(root, TextAsset{entry.assetName, text.value_or(std::string())});
    }
}

const engine::TemplateRegistration tablesTemplate(TableBase::TemplatePath, &buildTables);

}  // namespace

TableBase* TableBase::Instance()
{
    engine::Ref<TableBase>& ref = Registered<TableBase>::ref();
    engine::World& world = engine::World::current();
    if (!ref) {
        engine::SceneObject* made = world.instantiate(TemplatePath);
        ref = made != nullptr ? made->getComponent<TableBase>() : nullptr;
    }
    // Read again from the reference, because instantiation may have left it empty.
    if (TableBase* const table = ref.get()) {
        world.dontDestroyOnLoad(table->gameObject());
        return table;
    }
    return nullptr;
}
