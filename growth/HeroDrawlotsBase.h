#pragma once
// The draw result screen as the growth screens see it: box opening shows what it drew there.
//
// HeroDrawlots lives in shop/, above the growth screens; it derives from this class and registers
// itself when it wakes. Header-only.

#include <vector>

#include "data/ObtainItem.h"
#include "framework/Registered.h"

/// The draw result screen; Current() is null while none exists.
class HeroDrawlotsBase : public RegisteredBase<HeroDrawlotsBase> {
public:
    /// Reveals `_list` card by card and shows `_stone` stones; `_buyType` 0 and `_price` 0 offer no repeat.
    virtual void Set(const std::vector<ObtainItem>& _list, double _stone, int _drawType, int _buyType, int _price) = 0;
};
