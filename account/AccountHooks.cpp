/*
 * Keeps the hooks in world-bound storage, handing callers one shared, changeable instance.
 */
#include "account/AccountHooks.h"

#include "framework/WorldStatic.h"

AccountHooks& AccountHooks::Current()
{
    static WorldStatic<AccountHooks> hooks;
    return hooks.get();
}
