#pragma once
// Turns a triangle soup with an area index per triangle into tiles of polygons (Recast's
// voxel pipeline). The result is plain data, so a tile's runtime mesh can be rebuilt from it
// cheaply whenever the links starting in it change.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How a surface is voxelised, in world units.
struct NavBuildSettings {
    /// Agents are kept this far from walls and ledges.
    float agentRadius = 0.5f;
    /// Free height an agent needs.
    float agentHeight = 2.f;
    /// Highest step an agent walks up.
    float agentClimb = 0.4f;
    /// Steepest walkable slope in degrees.
    float agentSlope = 45.f;
    /// Horizontal voxel size; 0 picks a third of the radius.
    float voxelSize = 0.f;
    /// Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 0.5f;
    /// Tile side in voxels.
    int tileSize = 64;
};

/// Triangles to build from, in world space.
struct NavBuildGeometry {
    std::vector<Vector3> vertices;
    /// Three indices per triangle.
    std::vector<std::uint32_t> indices;
    /// Area index of each triangle (0-31; NavAreas::NotWalkable for blocking geometry).
    std::vector<int> areas;
    /// Per triangle, the solid it bounds (-1 for a bare surface). A solid is filled from its
    /// lowest to its highest point in every column it covers, so nothing walks inside it.
    std::vector<int> solids;
    int solidCount = 0;

    /// Adds triangles given with their own vertex list, all of one area; `solid` when they
    /// close a convex volume.
    void Append(const std::vector<Vector3>& verts, const std::vector<std::uint32_t>& tris, int area,
                bool solid = false);
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// One built tile with its height detail, in Recast's units (see dtNavMeshCreateParams).
struct NavPolyMesh {
    int tileX = 0;
    int tileY = 0;
    std::vector<unsigned short> verts;  // voxel coordinates, 3 per vertex
    int nverts = 0;
    std::vector<unsigned short> polys;  // 2 * nvp per polygon
    int npolys = 0;
    int nvp = 6;
    std::vector<unsigned char> areas;  // our area index per polygon
    std::vector<unsigned int> detailMeshes;
    std::vector<float> detailVerts;
    int ndetailVerts = 0;
    std::vector<unsigned char> detailTris;
    int ndetailTris = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

/// Every tile of a surface and the grid they sit on.
struct NavTiledMesh {
    std::vector<NavPolyMesh> tiles;
    /// Corner of tile (0, 0).
    float orig[3] = {0, 0, 0};
    /// Tile side in world units.
    float tileWidth = 0.f;
    float cs = 0.f;
    float ch = 0.f;
    float walkableHeight = 0.f;
    float walkableRadius = 0.f;
    float walkableClimb = 0.f;
    /// Most polygons in one tile.
    int maxTilePolys = 0;
};

/// Builds every tile; false (with `error` set) when nothing walkable comes out. The last few
/// results are kept by their inputs, so the same geometry and settings bake once a process.
bool BuildNavTiles(const NavBuildGeometry& geometry, const NavBuildSettings& settings, NavTiledMesh& out,
                   std::string& error);

}  // namespace engine
