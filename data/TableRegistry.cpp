/*
 * Collects table factories during static initialisation and returns them as a sorted copy.
 */
#include "data/TableRegistry.h"

#include <algorithm>
#include <utility>

namespace {

// Filled by static registrations before main; never changed afterwards.
std::vector<TableRegistry::Entry>& registry()
{
    // Constructed on first use, so registrations in other source files work whatever order their
    // static objects are initialised in.
    static std::vector<TableRegistry::Entry> entries;
    return entries;
}

}  // namespace

void TableRegistry::Register(std::string assetName, Factory make)
{
    registry().push_back(Entry{std::move(assetName), std::move(make)});
}

std::vector<TableRegistry::Entry> TableRegistry::Entries()
{
    std::vector<Entry> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.assetName < b.assetName; });
    return sorted;
}
