/*
 * Hands out the one set of target-choice hooks each world has.
 */
#include "data/TargetChoiceHooks.h"

#include "framework/WorldStatic.h"

TargetChoiceHooks& TargetChoiceHooks::Current()
{
    static WorldStatic<TargetChoiceHooks> hooks;
    return hooks.get();
}
