/*
 * Copies the undestroyed objects out of roots_, in order, so callers can loop over the result
 * while roots_ changes.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::vector<SceneObject*> Scene::rootObjects() const
{
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) {
        if (!t->gameObject().isDestroyed()) {
            out.push_back(&t->gameObject());
        }
    }
    return out;
}

}  // namespace engine
