/*
 * Turns triangles and obstacle volumes into the bytes of a single Detour tile. Walkable triangles
 * are picked by slope and voxelised with the rest, then the open space is filtered, cut by the
 * volumes, shrunk by the agent's radius and split into regions, whose outlines become polygons
 * with a height detail mesh. Each Recast stage reads what the one before left in RecastParts, so
 * their order is fixed. The first stage to fail ends the build with a short reason.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

namespace {

/// Everything Recast allocates during one build, freed on every way out.
struct RecastParts {
    // Null until its stage allocates it. The Recast free functions accept null, so a build that
    // stops early can free all of them.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;

    RecastParts() = default;
    // A copy would free the same memory twice.
    RecastParts(const RecastParts&) = delete;
    RecastParts& operator=(const RecastParts&) = delete;
    ~RecastParts()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

// The output is assigned only on success and the reason only on failure. A setting newly read here
// must also go into BakedNavMeshes::keyOf, or baked files made with another value would still
// match.
bool BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                      std::vector<unsigned char>& out, std::string& why)
{
    const auto failed = [&why](const char* reason) {
        why = reason;
        return false;
    };
    const NavMeshBuildSettings& s = settings;
    const float* verts = geometry.vertexData().data();
    const int nverts = static_cast<int>(geometry.vertexData().size() / 3);
    const int* tris = geometry.indexData().data();
    const int ntris = geometry.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole voxels, rounded to the strict side: headroom and radius up, climb down. A
    // radius of 0.3 with cells of 0.25 gives 1.2, so 2 cells or 0.5 units are kept clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Settings give the side of a square but Recast wants its area in cells: 8 becomes 64 and 20
    // becomes 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = std::clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Bounds narrower than half a cell round to a grid of zero width, which ends the build here.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || cfg.width <= 0 || cfg.height <= 0) {
        return failed("bad cell size or empty bounds");
    }

    // Ground that is flat enough is walkable; obstacles never are, not even on top.
    const float walkableY = std::cos(s.agentMaxSlope * Mathf::Deg2Rad);
    // Everything starts unwalkable, with one entry per triangle in the same order as kinds().
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    for (int i = 0; i < ntris; ++i) {
        if (geometry.kinds()[static_cast<size_t>(i)] != NavGeometryKind::Ground) {
            continue;
        }
        const float* a = &verts[tris[i * 3] * 3];
        const float* b = &verts[tris[i * 3 + 1] * 3];
        const float* c = &verts[tris[i * 3 + 2] * 3];
        const Vector3 n = Vector3::Cross(Vector3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                         Vector3(c[0] - a[0], c[1] - a[1], c[2] - a[2]))
                              .normalized();
        // The limit for 45 degrees is about 0.707. The normal follows the winding, so ground wound
        // to face down has a negative y and stays unwalkable.
        if (n.y > walkableY) {
            areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
        }
    }

    rcContext ctx(false);
    RecastParts parts;
    parts.solid = rcAllocHeightfield();
    if (parts.solid == nullptr ||
        !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return failed("height field");
    }
    // Unwalkable triangles go in too, since they still take up space and limit the headroom above
    // the ground beneath them.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *parts.solid, cfg.walkableClimb)) {
        return failed("rasterisation");
    }
    // The first filter can make spans walkable: one whose top is within the climb height of the
    // walkable span below it takes that span's area, as with a kerb. The ledge and headroom
    // filters come later so they can still rule such spans out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
    parts.compact = rcAllocCompactHeightfield();
    if (parts.compact == nullptr ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact)) {
        return failed("compact height field");
    }
    // Triangles are surfaces; solid obstacles clear whatever lies inside them.
    for (const NavVolume& v : geometry.volumes()) {
        // Cutting volumes before the erosion below makes the agent's radius apply around them as
        // well. The footprint holds x, y, z triples and must be convex, and only spans between
        // minY and maxY are cleared.
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.minY, v.maxY,
                             RC_NULL_AREA, *parts.compact);
    }
    // Region building reads the distance field, which must be measured on the eroded area. The
    // border size is 0 because the tile has no neighbours to match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) || !rcBuildDistanceField(&ctx, *parts.compact) ||
        !rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return failed("regions");
    }
    parts.contours = rcAllocContourSet();
    if (parts.contours == nullptr ||
        !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours)) {
        return failed("contours");
    }
    parts.mesh = rcAllocPolyMesh();
    if (parts.mesh == nullptr || !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.mesh)) {
        return failed("polygons");
    }
    parts.detail = rcAllocPolyMeshDetail();
    // Heights are sampled from the compact field, so that must outlive the polygon stage.
    if (parts.detail == nullptr || !rcBuildPolyMeshDetail(&ctx, *parts.mesh, *parts.compact, cfg.detailSampleDist,
                                                          cfg.detailSampleMaxError, *parts.detail)) {
        return failed("detail mesh");
    }
    rcPolyMesh& pm = *parts.mesh;
    if (pm.npolys == 0) {
        return failed("nothing walkable");
    }
    // Polygons hold 16-bit vertex indices, with 0xffff reserved to mean none.
    if (pm.nverts >= 0xffff) {
        return failed("too many vertices for one tile");
    }
    // Queries find nothing on polygons without flags.
    for (int i = 0; i < pm.npolys; ++i) {
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? NavWalk : 0;
    }

    // These pointers borrow from the Recast parts, which live until the function returns; the
    // create call packs their contents into its own block.
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // Agent sizes go in as world units here, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return failed("mesh data");
    }
    // The block comes from Detour's allocator, so it is copied out and given back with dtFree.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace engine
