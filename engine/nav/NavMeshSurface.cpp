/*
 * Reads a surface's layers and build settings from a scene block and builds the world's navigation
 * mesh from the matching colliders. readSurface fills the component at load, Start runs Build, and
 * Build passes freshly gathered geometry to NavigationWorld, which owns the resulting mesh. built_
 * remembers whether the last build worked and decides whether OnDestroy clears the mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SourceJson.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Turns a list of layer names into a bit mask; layers 0 and 3 give 9. A missing key gives 0, which
// matches no collider. A name without a layer (negative result) is skipped and the rest still
// count.
int maskOf(const SceneBlockInput& input, const char* key)
{
    int mask = 0;
    const SourceJson* list = input.find(key);
    if (list == nullptr) {
        return mask;
    }
    if (!list->isArray()) {
        input.error(*list, std::string("\"") + key + "\" must be a list of layer names");
        return mask;
    }
    for (const SourceJson& name : list->items()) {
        const int layer = input.layer(name);
        if (layer >= 0) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

bool readSurface(SceneObject& object, const SceneBlockInput& input)
{
    auto& surface = object.addComponent<NavMeshSurface>();
    surface.groundMask = maskOf(input, "groundLayers");
    surface.obstacleMask = maskOf(input, "obstacleLayers");
    NavMeshBuildSettings& s = surface.settings;
    // Each current value is passed as the fallback, so a setting left out keeps its default.
    s.cellSize = input.number("cellSize", s.cellSize);
    s.cellHeight = input.number("cellHeight", s.cellHeight);
    s.agentRadius = input.number("agentRadius", s.agentRadius);
    s.agentHeight = input.number("agentHeight", s.agentHeight);
    s.agentMaxClimb = input.number("agentMaxClimb", s.agentMaxClimb);
    s.agentMaxSlope = input.number("agentMaxSlope", s.agentMaxSlope);
    return true;
}

// Its constructor runs during static initialization and ties the block name to the reader.
const SceneBlockRegistration surfaceBlock("NavMeshSurface", &readSurface);

}  // namespace

bool NavMeshSurface::Build()
{
    World& world = gameObject().world();
    NavMeshGeometry geometry;
    // Colliders must already be in the physics world here: one added later is missing from the
    // mesh until Build runs again.
    geometry.addColliders(world.system<PhysicsWorld>(), groundMask, obstacleMask);
    built_ = world.system<NavigationWorld>().buildNavMesh(geometry, settings);
    return built_;
}

void NavMeshSurface::Start()
{
    Build();
}

void NavMeshSurface::OnDestroy()
{
    // After a failed build there is nothing to clear, since buildNavMesh has already freed its
    // mesh.
    if (built_) {
        gameObject().world().system<NavigationWorld>().clearNavMesh();
    }
}

std::unique_ptr<Component> NavMeshSurface::cloneComponent() const
{
    // built_ stays false in the copy, so destroying a copy that never built leaves the world's
    // mesh alone.
    auto copy = std::make_unique<NavMeshSurface>();
    copy->groundMask = groundMask;
    copy->obstacleMask = obstacleMask;
    copy->settings = settings;
    return copy;
}

}  // namespace engine
