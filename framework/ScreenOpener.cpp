/*
 * Keeps a table of function pointers indexed by screen kind, which Registration objects fill and
 * Has and Open read.
 */
#include "framework/ScreenOpener.h"

#include <array>

namespace {

std::array<ScreenOpener::OpenFunction, static_cast<std::size_t>(eScreen::Count)>& Table()
{
    // Function-local, so the table exists, all null, whichever static Registration runs first.
    static std::array<ScreenOpener::OpenFunction, static_cast<std::size_t>(eScreen::Count)> table{};
    return table;
}

// A negative kind becomes a huge index and fails the same bounds check.
std::size_t Index(eScreen kind) { return static_cast<std::size_t>(kind); }

}  // namespace

ScreenOpener::Registration::Registration(eScreen kind, OpenFunction open)
{
    if (Index(kind) < Table().size()) {
        Table()[Index(kind)] = open;
    }
}

bool ScreenOpener::Has(eScreen kind) { return Index(kind) < Table().size() && Table()[Index(kind)] != nullptr; }

bool ScreenOpener::Open(eScreen kind)
{
    if (!Has(kind)) {
        return false;
    }
    Table()[Index(kind)]();
    return true;
}
