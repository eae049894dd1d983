#pragma once
// The navigation mesh of a map scene, built from the colliders of the loaded scenes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

/// Builds the world's navigation mesh when it starts: ground colliders are walkable, obstacle colliders
/// are cut out (NavMeshGeometry::addColliders over every collider of the physics world). Destroying it
/// removes the mesh it built. Scene block "NavMeshSurface": { "groundLayers": ["..."], "obstacleLayers":
/// ["..."], "cellSize": 0.3, "cellHeight": 0.1, "agentRadius": 0.3, "agentHeight": 1.5, "agentMaxClimb": 0.4,
/// "agentMaxSlope": 45 } (settings left out keep NavMeshBuildSettings' defaults).
class NavMeshSurface : public Component {
public:
    /// Bit n set for every layer n whose colliders are ground.
    int groundMask = 0;
    /// Bit n set for every layer n whose colliders are obstacles.
    int obstacleMask = 0;
    NavMeshBuildSettings settings;

    /// Builds the mesh now (replacing any); false and an error line when nothing walkable comes out.
    bool Build();
    /// True once this surface's mesh is the world's.
    bool built() const { return built_; }

    void Start() override;
    void OnDestroy() override;
    std::unique_ptr<Component> cloneComponent() const override;

private:
    bool built_ = false;
};

}  // namespace engine
