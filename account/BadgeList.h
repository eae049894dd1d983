#pragma once
// The badge objects (small notice dots) of a screen: shown by activating them.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Shows (activates) or hides badge `index` of `badges`; nothing when there is no such badge.
inline void SetBadgeObject(std::vector<engine::Ref<engine::SceneObject>>& badges, std::size_t index, bool bShow)
{
    if (index < badges.size()) {
        if (engine::SceneObject* badge = badges[index].get()) {
            badge->setActive(bShow);
        }
    }
}
