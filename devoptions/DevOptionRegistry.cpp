/*
 * Looks operations up by a linear scan over their names, which keeps names unique and the order of
 * first adding intact.
 */
#include "devoptions/DevOptionRegistry.h"

void DevOptionRegistry::Add(std::string name, std::function<void()> run)
{
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            entry.run = std::move(run);
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(run)});
}

bool DevOptionRegistry::Run(const std::string& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            // The stored function must not be empty, or this call throws std::bad_function_call.
            entry.run();
            return true;
        }
    }
    return false;
}
