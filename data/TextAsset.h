#pragma once
// A text asset as a table component holds it: the asset's name and its text.

#include <string>

/// The JSON text of one design table and the name it is known by (shown in load messages).
struct TextAsset {
    /// Asset name, e.g. "Table_Player".
    std::string name;
    /// The whole UTF-8 text; empty when the asset was not found.
    std::string text;
};
