#pragma once
// Widget builders shared by the benchmarks that lay out screens.

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiRoot.h"

namespace engine::ui::bench {

/// A root object "Root" with a UI root of design height 1280.
inline SceneObject& makeRoot(World& world)
{
    SceneObject& root = world.createObject("Root");
    root.addComponent<UiRoot>().setDesignHeight(1280);
    return root;
}

/// A widget of type W under a parent at a local position.
template <class W>
W& widget(World& world, SceneObject& parent, const std::string& name, Vector2 pos, Vector2 size, int depth)
{
    SceneObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition({pos.x, pos.y, 0.0f});
    W& w = o.addComponent<W>();
    w.setDimensions(size.x, size.y);
    w.setDepth(depth);
    return w;
}

}  // namespace engine::ui::bench
