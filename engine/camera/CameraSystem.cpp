/*
 * Holds weak entries for woken cameras and answers queries by scanning them in order. Destroyed
 * cameras are dropped during the queries, so nothing has to unregister.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"

namespace engine {

void CameraSystem::add(Camera& camera)
{
    cameras_.emplace_back(&camera);
}

Camera* CameraSystem::mainCamera()
{
    // Must come before the loop, which uses ref.get() without a null test.
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c->isActiveAndEnabled() && c->gameObject().compareTag(Camera::MainCameraTag)) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> CameraSystem::cameras()
{
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (const auto& ref : cameras_) {
        out.push_back(ref.get());
    }
    return out;
}

}  // namespace engine
