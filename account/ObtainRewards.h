#pragma once
// The rewards of one grant in the order they were first added, as the obtained-items popup takes them.

#include "data/ObtainItem.h"
#include "data/OrderedDictionary.h"
#include "data/eItem.h"

/// Kind -> reward, in insertion order.
using ObtainRewards = OrderedDictionary<eItem, ObtainItem>;
