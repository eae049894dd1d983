#pragma once
// A world with one UI root "Root" (design height 1280 on a 1080 x 2340 screen) and widget builders.

#include <string>

#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTesting.h"
#include "engine/ui/Widget.h"

namespace engine::ui::testing {

class UiFixture : public engine::testing::WorldTest {
protected:
    UiFixture()
    {
        SceneObject& r = world().createObject("Root");
        r.addComponent<UiRoot>().setDesignHeight(1280);
    }

    SceneObject& root() { return *world().find("Root"); }
    UiSystem& ui() { return world().system<UiSystem>(); }
    UiTesting touch() { return UiTesting(world()); }

    /// A widget of type W under a parent (the root when null) at a local position.
    template <class W = Widget>
    W& add(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size, int depth = 0)
    {
        SceneObject& o = world().createObject(name, parent != nullptr ? parent : &root());
        o.transform().setLocalPosition({position.x, position.y, 0.0f});
        W& w = o.addComponent<W>();
        w.setDimensions(size.x, size.y);
        w.setDepth(depth);
        return w;
    }
};

}  // namespace engine::ui::testing
