#pragma once

#include <string>

#include "data/eItem.h"

/// One draw waiting to be announced: its kind and the id the draw result names it by (a weapon or
/// symbol name, or a hero's Prefap text).
struct ChatItemData {
    eItem Item = eItem::None;
    std::string ID;
};
