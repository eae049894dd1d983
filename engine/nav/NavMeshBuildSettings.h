#pragma once
// Every parameter of a navigation mesh build, in one place.

namespace engine {

/// How a navigation mesh is built from triangles. World units unless a line says cells.
struct NavMeshBuildSettings {
    float cellSize = 0.25f;             ///< horizontal voxel size [Limit: > 0]; smaller is finer and slower
    float cellHeight = 0.1f;            ///< vertical voxel size [Limit: > 0]
    float agentHeight = 1.5f;           ///< headroom an agent needs [Limit: >= 3 x cellHeight]
    float agentRadius = 0.3f;           ///< the mesh keeps this far from walls and obstacles [Limit: >= 0]
    float agentMaxClimb = 0.4f;         ///< highest ledge an agent steps up [Limit: >= 0]
    float agentMaxSlope = 45.0f;        ///< steepest walkable ground, degrees [Limit: 0..90)
    float regionMinSize = 8.0f;         ///< islands smaller than this many cells squared are dropped
    float regionMergeSize = 20.0f;      ///< regions smaller than this many cells squared merge into neighbours
    float edgeMaxLength = 12.0f;        ///< longest polygon edge along a border [Limit: >= 0; 0: no limit]
    float edgeMaxError = 1.3f;          ///< how far a simplified border strays from the voxels, cells
    int vertsPerPoly = 6;               ///< [Limit: 3..6]
    float detailSampleDistance = 6.0f;  ///< height sampling spacing of the detail mesh, cells (below 0.9: none)
    float detailSampleMaxError = 1.0f;  ///< how far the detail mesh strays from the ground, cells of height
    /// Crowd size to start with; it grows when full [Limit: >= 1]. The crowd walks every slot each update,
    /// so a size well above what a map holds costs time every frame.
    int maxAgents = 32;
    float maxAgentRadius = 2.0f;        ///< agents are placed on the mesh within 2 x this of where they stand
};

}  // namespace engine
