#pragma once
// The navigation library's objects of one navigation world; only the navigation area's own sources see them.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavigationWorld.h"

namespace engine {

struct NavigationWorld::Impl {
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    /// Null without a mesh.
    dtCrowd* crowd = nullptr;
    /// The filter every query and agent uses (walkable polygons).
    dtQueryFilter filter;
};

}  // namespace engine
