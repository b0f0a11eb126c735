/*
 * Turns triangles into the data for one Detour navigation mesh tile. BakeTile first tries
 * BakeFlatRectangle, which writes the polygons of a plain rectangle directly; other ground goes
 * through Recast's stages, from voxels to regions, contours, polygons and a detail mesh. Both
 * routes end in CreateTile, the one place that fills the output, so a failed bake leaves it
 * untouched and reports through the error text. The two routes share their cell size rule and must
 * stay in step on erosion and edge length.
 */
#include "engine/navigation/NavMeshBake.h"

#include "DetourAlloc.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::nav {
namespace {
// A single tile covers the whole field; past this many cells a side the cells are widened instead.
constexpr int kMaxCellsPerSide = 2000;
// Detour's query filters test a polygon's flag bits, so one with no bits set is passed over.
constexpr unsigned short kWalkFlag = 1;

// Recast objects must go back through their own free functions. Held in unique_ptrs with these
// deleters, they are released on every early return of BakeTile.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Detour's tile data from a polygon mesh in cell units; false when Detour refuses it.
bool CreateTile(dtNavMeshCreateParams& params, const NavMeshSettings& settings, BakedTile& out, std::string& error) {
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "creating the mesh data failed";
    return false;
  }
  // Detour allocated this buffer with dtAlloc. Whoever receives the tile must release it with
  // dtFree or pass its ownership to a dtNavMesh.
  out.data = data;
  out.size = size;
  out.polygons = params.polyCount;
  out.cellSize = params.cs;
  return true;
}

// The cell size for a field this wide: the setting, widened when the field would pass the cell limit.
float CellSize(const NavMeshSettings& settings, float widest) {
  // The floor keeps a zero or negative setting from reaching the division. A field 1000 units wide
  // at 0.2 would need 5000 cells a side, so its cells become 1000 / 2000 = 0.5.
  float cs = std::max(settings.cellSize, 0.01f);
  if (widest / cs > kMaxCellsPerSide) cs = widest / kMaxCellsPerSide;
  return cs;
}

enum class FlatBake { NotFlat, Done, Failed };

// A field that is one flat, axis-aligned rectangle and nothing else needs no voxels: its mesh is the
// rectangle shrunk by the agent radius (rounded up to whole cells, as the voxel bake erodes), cut into
// quads no longer than the voxel bake's longest edge. Much the same mesh, without the milliseconds.
FlatBake BakeFlatRectangle(const BakeGeometry& geometry, const NavMeshSettings& settings, BakedTile& out,
                           std::string& error) {
  const std::vector<float>& v = geometry.verts;
  // A single obstacle triangle sends the field to the voxel bake, since this route cannot cut
  // holes.
  if (v.empty() || std::count(geometry.ground.begin(), geometry.ground.end(), 0) > 0) return FlatBake::NotFlat;
  float minX = v[0], maxX = v[0], minZ = v[2], maxZ = v[2];
  const float y = v[1];
  for (size_t i = 0; i < v.size(); i += 3) {
    // The comparison is exact on purpose of being strict: any height difference, however small,
    // takes the voxel route.
    if (v[i + 1] != y) return FlatBake::NotFlat;
    minX = std::min(minX, v[i]);
    maxX = std::max(maxX, v[i]);
    minZ = std::min(minZ, v[i + 2]);
    maxZ = std::max(maxZ, v[i + 2]);
  }
  // Every corner on the bounds, and the triangles covering them exactly once.
  double area = 0;
  for (size_t t = 0; t < geometry.tris.size(); t += 3) {
    const float* a = &v[static_cast<size_t>(geometry.tris[t]) * 3];
    const float* b = &v[static_cast<size_t>(geometry.tris[t + 1]) * 3];
    const float* c = &v[static_cast<size_t>(geometry.tris[t + 2]) * 3];
    for (const float* p : {a, b, c})
      if ((p[0] != minX && p[0] != maxX) || (p[2] != minZ && p[2] != maxZ)) return FlatBake::NotFlat;
    area += std::abs((double(b[0]) - a[0]) * (double(c[2]) - a[2]) - (double(c[0]) - a[0]) * (double(b[2]) - a[2])) * 0.5;
  }
  const double box = (double(maxX) - minX) * (double(maxZ) - minZ);
  // A zero box means the points have no extent along x or z, so there is no rectangle to shrink.
  if (box <= 0 || std::abs(area - box) > box * 1e-6) return FlatBake::NotFlat;

  const float cs = CellSize(settings, std::max(maxX - minX, maxZ - minZ));
  const float ch = std::max(settings.cellHeight, 0.01f);
  // Rounds to the nearest whole cell, as rcCalcGridSize does for the voxel bake.
  const int cellsX = static_cast<int>((maxX - minX) / cs + 0.5f);
  const int cellsZ = static_cast<int>((maxZ - minZ) / cs + 0.5f);
  const int radius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cs)));
  // Example: 10 units at cell size 0.2 give 50 cells, and a radius of 0.5 rounds up from 2.5 to 3.
  // The mesh then spans cells 3 to 47, or 0.6 to 9.4 units from the minimum corner.
  const int x0 = radius, x1 = cellsX - radius, z0 = radius, z1 = cellsZ - radius;
  if (x1 <= x0 || z1 <= z0) {
    error = "no walkable area is left (the ground is smaller than the agent, or covered)";
    return FlatBake::Failed;
  }
  const int maxEdge = std::max(1, static_cast<int>(12.0f / cs));
  // Rounding up keeps each quad within maxEdge cells. At cell size 0.2 the limit is 60, so a 100
  // unit side, with 494 cells left after erosion, is cut into (494 + 59) / 60 = 9 quads.
  const int nx = (x1 - x0 + maxEdge - 1) / maxEdge;
  const int nz = (z1 - z0 + maxEdge - 1) / maxEdge;
  constexpr int nvp = 6;
  constexpr unsigned short kNone = 0xffff;  // no vertex; as a neighbour, an outer edge
  std::vector<unsigned short> verts, polys;
  std::vector<unsigned char> areas(static_cast<size_t>(nx * nz), RC_WALKABLE_AREA);
  std::vector<unsigned short> flags(static_cast<size_t>(nx * nz), kWalkFlag);
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      // Multiplying before dividing spreads the remainder over the quads and lands the last vertex
      // exactly on x1. With 494 cells in 9 quads, the first ends at 3 + 54 = 57 and the last at
      // 497.
      verts.push_back(static_cast<unsigned short>(x0 + (x1 - x0) * i / nx));
      // Heights count in cells above bmin, which lies on the ground plane, so they are all 0.
      verts.push_back(0);
      verts.push_back(static_cast<unsigned short>(z0 + (z1 - z0) * j / nz));
    }
  // Vertices run row by row with nx + 1 to a row, one more than the quads, matching the push order
  // above.
  auto vertex = [&](int i, int j) { return static_cast<unsigned short>(j * (nx + 1) + i); };
  auto poly = [&](int i, int j) {
    return (i < 0 || j < 0 || i >= nx || j >= nz) ? kNone : static_cast<unsigned short>(j * nx + i);
  };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // The voxel bake's winding: up z, across x, down z, back.
      const unsigned short corners[4] = {vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)};
      // Entry k is the quad across the edge from corner k to corner k + 1, so this order is tied
      // to the corner order. Getting it wrong would link quads through the wrong edges.
      const unsigned short across[4] = {poly(i - 1, j), poly(i, j + 1), poly(i + 1, j), poly(i, j - 1)};
      // Recast's polygon layout is nvp vertex indices followed by nvp neighbours, with unused
      // places filled by kNone. A quad uses 4 of the 6 in each half.
      for (int k = 0; k < nvp; ++k) polys.push_back(k < 4 ? corners[k] : kNone);
      for (int k = 0; k < nvp; ++k) polys.push_back(k < 4 ? across[k] : kNone);
    }
  // Indices are 16 bits wide and 0xffff is taken by kNone. A grid too fine for that is left to the
  // voxel bake.
  if (verts.size() / 3 >= 0xffff) return FlatBake::NotFlat;

  // No detail mesh is set, so Detour triangulates the polygons itself, which loses nothing on a
  // flat surface.
  dtNavMeshCreateParams params{};
  params.verts = verts.data();
  params.vertCount = static_cast<int>(verts.size() / 3);
  params.polys = polys.data();
  params.polyAreas = areas.data();
  params.polyFlags = flags.data();
  params.polyCount = nx * nz;
  params.nvp = nvp;
  params.bmin[0] = minX;
  params.bmin[1] = y;
  params.bmin[2] = minZ;
  params.bmax[0] = maxX;
  params.bmax[1] = y + settings.agentHeight;
  params.bmax[2] = maxZ;
  params.cs = cs;
  params.ch = ch;
  return CreateTile(params, settings, out, error) ? FlatBake::Done : FlatBake::Failed;
}
}  // namespace

// Adds three vertices of its own for each triangle, shared with no other, and keeps ground at one
// entry for every three indices, as BakeTile relies on. For the voxel bake a ground triangle must
// be wound so that its normal points up, or it counts as too steep.
void BakeGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isGround) {
  const int base = static_cast<int>(verts.size() / 3);
  for (const Vec3& v : {a, b, c}) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
  }
  tris.push_back(base);
  tris.push_back(base + 1);
  tris.push_back(base + 2);
  ground.push_back(isGround ? 1 : 0);
}

// Returns true with the tile filled in, or false with the reason in error. Geometry made of
// obstacles alone fails before any baking starts.
bool BakeTile(const BakeGeometry& geometry, const NavMeshSettings& settings, BakedTile& out, std::string& error) {
  const int nverts = static_cast<int>(geometry.verts.size() / 3);
  const int ntris = geometry.TriangleCount();
  if (ntris == 0 || !std::count(geometry.ground.begin(), geometry.ground.end(), 1)) {
    error = "no walkable ground";
    return false;
  }

  switch (BakeFlatRectangle(geometry, settings, out, error)) {
    case FlatBake::Done: return true;
    // A rectangle too small for the agent ends here; voxels are tried only when the shape does not
    // fit the shortcut.
    case FlatBake::Failed: return false;
    case FlatBake::NotFlat: break;
  }

  // False switches off Recast's logging and timers, so failures are told only through error.
  rcContext ctx(false);
  rcConfig cfg{};
  rcCalcBounds(geometry.verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Room above the highest surface for the agent's height.
  cfg.bmax[1] += settings.agentHeight;
  const float cs = CellSize(settings, std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]));
  const float ch = std::max(settings.cellHeight, 0.01f);
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Lengths become whole cells, rounded to the cautious side: height and radius up, climb down.
  // The default settings give 20 cells of height, 4 of climb and 3 of radius. Recast needs a
  // walkable height of at least 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.agentMaxClimb / ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cs)));
  // The same limit of 12 units as in BakeFlatRectangle, 60 cells at a cell size of 0.2.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so their real size follows the cell size. At 0.2, isolated
  // patches under 64 cells, or 2.56 square units, are dropped, and regions under 400 cells are
  // merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  // Surface heights are sampled every six cells, and the detail mesh may stray from them by about
  // one cell height.
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "the ground has no area";
    return false;
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  // Ground triangles are walkable where flat enough; obstacles rasterise as solid, unwalkable columns.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  // Triangles are marked one at a time because ground and obstacles are mixed in one list. Those
  // skipped keep RC_NULL_AREA: they still fill voxels and block, but nobody can stand on them.
  for (int i = 0; i < ntris; ++i) {
    if (!geometry.ground[i]) continue;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, &geometry.tris[i * 3], 1,
                            &areas[i]);
  }
  // The last argument lets spans whose tops differ by no more than the climb keep the walkable
  // area when they merge.
  if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, geometry.tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    error = "rasterising failed";
    return false;
  }
  // This filter can make spans walkable again, such as a low kerb, while the next two only take
  // walkability away at ledges and under low ceilings. Run last, it could bring back spans they
  // had rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "building the compact height field failed";
    return false;
  }
  // The solid field is not read again, so its memory is returned before the later stages allocate
  // theirs.
  solid.reset();
  // Monotone regions need no distance field and no watershed: about half the bake on an open field.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
      !rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building regions failed";
    return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  // The contour may stray up to 1.3 cells from the voxel outline, which straightens stair-stepped
  // edges.
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "building contours failed";
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "building polygons failed";
    return false;
  }
  // The polygons follow the ground only coarsely; the detail mesh adds heights sampled from the
  // compact field, which must therefore still be alive.
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "building the detail mesh failed";
    return false;
  }
  // Recast can finish every stage and still yield no polygons, for example when erosion removes
  // all the ground, so this is checked separately.
  if (pmesh->npolys == 0) {
    error = "no walkable area is left (the ground is smaller than the agent, or covered)";
    return false;
  }
  // Vertex indices are 16 bits wide and 0xffff stands for no vertex.
  if (pmesh->nverts >= 0xffff) {
    error = "too many vertices for one tile";
    return false;
  }
  // Recast leaves the flags for the caller to fill in. Without this step Detour's filters would
  // reject every polygon.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Vertices are stored in cells counted from bmin, so the origin and cell sizes given here must
  // be those the polygon mesh was built with.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The parameters only point into pmesh and dmesh. Detour copies what it needs into the tile, so
  // both may be freed on return.
  return CreateTile(params, settings, out, error);
}

}  // namespace engine::nav
