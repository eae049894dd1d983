#pragma once
// Screens of the upper layers that the HUD's buttons open.
//
// The HUD lives below the growth, shop and social screens; each screen registers how it is opened
// under its kind (a static ScreenOpener::Registration in its .cpp), and the HUD opens it by kind.

#include <cstddef>

/// The screens the HUD opens by kind.
enum class eScreen : int {
    Mission,
    SeasonPass,
    Adventure,
    Chapter,
    Option,
    Chat,
    Ranking,
    Mail,
    Attendance,
    Profile,
    Package,
    EventFire,
    DrawofMemory,
    Inven,
    /// Makes the chat client (the HUD then reaches it through its registered base).
    ChatClient,
    Count
};

/// Opens registered screens by kind.
class ScreenOpener {
public:
    ScreenOpener() = delete;
    using OpenFunction = void (*)();

    /// Registers how screen `kind` opens (one per kind; a later one replaces it).
    struct Registration {
        Registration(eScreen kind, OpenFunction open);
    };

    /// Opens screen `kind`; false (and nothing opens) when no screen registered it.
    static bool Open(eScreen kind);
    /// True when screen `kind` can be opened.
    static bool Has(eScreen kind);
};
