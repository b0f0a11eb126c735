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
constexpr unsigned short kWalkFlag = 1;

struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
}  // namespace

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

bool BakeTile(const BakeGeometry& geometry, const NavMeshSettings& settings, BakedTile& out, std::string& error) {
  const int nverts = static_cast<int>(geometry.verts.size() / 3);
  const int ntris = geometry.TriangleCount();
  if (ntris == 0 || !std::count(geometry.ground.begin(), geometry.ground.end(), 1)) {
    error = "no walkable ground";
    return false;
  }

  rcContext ctx(false);
  rcConfig cfg{};
  rcCalcBounds(geometry.verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Room above the highest surface for the agent's height.
  cfg.bmax[1] += settings.agentHeight;
  float cs = std::max(settings.cellSize, 0.01f);
  const float widest = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  if (widest / cs > kMaxCellsPerSide) cs = widest / kMaxCellsPerSide;
  const float ch = std::max(settings.cellHeight, 0.01f);
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.agentMaxClimb / ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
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
  for (int i = 0; i < ntris; ++i) {
    if (!geometry.ground[i]) continue;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, &geometry.tris[i * 3], 1,
                            &areas[i]);
  }
  if (!rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, geometry.tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    error = "rasterising failed";
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "building the compact height field failed";
    return false;
  }
  solid.reset();
  // Monotone regions need no distance field and no watershed: about half the bake on an open field.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
      !rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building regions failed";
    return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "building contours failed";
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "building polygons failed";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "building the detail mesh failed";
    return false;
  }
  if (pmesh->npolys == 0) {
    error = "no walkable area is left (the ground is smaller than the agent, or covered)";
    return false;
  }
  if (pmesh->nverts >= 0xffff) {
    error = "too many vertices for one tile";
    return false;
  }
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
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "creating the mesh data failed";
    return false;
  }
  out.data = data;
  out.size = size;
  out.polygons = pmesh->npolys;
  out.cellSize = cfg.cs;
  return true;
}

}  // namespace engine::nav
