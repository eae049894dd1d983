#pragma once
// The cameras of one world, so that finding the main camera does not walk every component.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;

/// Keeps every camera that has woken, in the order they woke.
class CameraSystem : public WorldSystem {
public:
    explicit CameraSystem(World& world) : WorldSystem(world) {}

    void add(Camera& camera);
    /// The first enabled camera on an active object tagged "MainCamera", or null.
    Camera* mainCamera();
    /// Every live camera, in the order they woke.
    std::vector<Camera*> cameras();

private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
