#pragma once
// The draw result screen as the growth screens see it: box opening shows what it drew there.
//
// HeroDrawlots lives in shop/, above the growth screens; it derives from this class, registers itself
// when it wakes and registers its template "UI/Prefab/HeroDrawlots", so that the first box opening makes
// the screen without naming it. Header-only.

#include <vector>

#include "account/eServerSave.h"
#include "data/ObtainItem.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Registered.h"

/// The draw result screen; Current() is null while none exists.
class HeroDrawlotsBase : public RegisteredBase<HeroDrawlotsBase> {
public:
    /// The resource the screen is made from (no parent).
    static constexpr const char* TemplatePath = "UI/Prefab/HeroDrawlots";

    /// The screen, made from its resource on first use; null while the shop's screen is not linked in.
    static HeroDrawlotsBase* Instance()
    {
        if (HeroDrawlotsBase* screen = Current()) {
            return screen;
        }
        engine::World& world = engine::World::current();
        if (world.resources().findTemplate(TemplatePath) == nullptr) {
            return nullptr;
        }
        world.instantiate(TemplatePath, nullptr);
        return Current();
    }

    /// Opens the screen and reveals `_list` card by card with `_stone` stones (0 hides the line).
    /// `_save` is the draw kind's section, or None from callers that are not shop draws; `_Type` is the
    /// pay type (1 tickets, 2 diamonds, 3 advert, 4 bonus gauge, 0 none) and `_Price` what one more
    /// identical draw costs. None, 0 and 0 offer no repeat.
    virtual void Set(const std::vector<ObtainItem>& _list, double _stone, eServerSave _save, int _Type, int _Price) = 0;
};
