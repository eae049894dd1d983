#pragma once
// Building the tile data of a navigation mesh from triangles.

#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshGeometry;

/// Builds the tile data of a mesh (what dtNavMesh::init reads); false and `why` when it fails. A pure
/// function of its input.
bool BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                      std::vector<unsigned char>& out, std::string& why);

}  // namespace engine
