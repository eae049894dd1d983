#pragma once
// Navigation meshes built ahead of time and shipped with the content, so a map's first load reads its mesh
// instead of voxelising the scenery while the player waits.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

/// The folder "navmesh" of the assets holds one file a mesh, named by the digest of the geometry and settings
/// it was built from: equal input finds the bytes a build would make (a build is a pure function of its
/// input). A file whose header does not match is ignored and the mesh is built.
class BakedNavMeshes {
public:
    using Key = std::array<std::uint64_t, 2>;

    /// FNV-1a 128 of every setting and every vertex, index, kind and volume, in order.
    static Key keyOf(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    /// "<32 hex digits>.navmesh".
    static std::string fileName(const Key& key);

    /// The baked tile data for this key in `folder`, or nothing (missing, short, another key or version).
    static std::optional<std::vector<unsigned char>> read(const std::filesystem::path& folder, const Key& key);
    /// Writes the tile data for this key into `folder` (made when missing); false and a reason on failure.
    static bool write(const std::filesystem::path& folder, const Key& key, const std::vector<unsigned char>& data,
                      std::string& why);
};

}  // namespace engine
