/*
 * A static front for the single NavWorld, which holds the mesh, the query object and the area
 * costs. Building converts glm data to flat arrays and hands them over; the two queries go the
 * other way, from glm points to Detour calls and back. Both queries need a ready mesh and return
 * false without one, after resetting their output, so no result of an earlier call survives a
 * failure.
 */
#include "platform/nav/NavMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include <DetourCommon.h>

#include "platform/nav/NavWorld.h"

namespace gs {

bool NavMesh::Build(const NavMeshBuildSettings& settings) { return NavWorld::get().bakeScene(settings); }

bool NavMesh::BuildFromTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                 const NavMeshBuildSettings& settings, const std::vector<int>& areas) {
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (const auto& v : vertices) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    std::vector<int> tris;
    tris.reserve(indices.size());
    int n = int(vertices.size());
    // A triangle with any index outside the vertex array is dropped whole, and one or two
    // left-over indices at the end are ignored: 7 indices give at most 2 triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n || indices[i + 2] < 0 ||
            indices[i + 2] >= n)
            continue;
        tris.insert(tris.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    std::vector<unsigned char> walk(tris.size() / 3, 1);
    for (std::size_t i = 0; i < walk.size() && i < areas.size(); ++i) walk[i] = areas[i] == NotWalkableArea ? 0 : 1;
    return NavWorld::get().build(std::move(verts), std::move(tris), std::move(walk), settings, "the given triangles");
}

void NavMesh::Clear() { NavWorld::get().clear(); }
bool NavMesh::hasMesh() { return NavWorld::get().ready(); }
int NavMesh::polygonCount() { return NavWorld::get().polyCount(); }
const NavMeshBuildSettings& NavMesh::settings() { return NavWorld::get().settings(); }
void NavMesh::bakeOnSceneLoad(bool on) { NavWorld::get().bakeOnSceneLoad(on); }
void NavMesh::SetAreaCost(int area, float cost) { NavWorld::get().areaCost(area, cost); }
float NavMesh::GetAreaCost(int area) { return NavWorld::get().areaCost(area); }

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavWorld& w = NavWorld::get();
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!w.ready() || !(maxDistance > 0.0f)) return false;
    dtQueryFilter filter;
    w.filterFor(areaMask, filter);
    float pt[3] = {source.x, source.y, source.z};
    // Caps the search box at 1000 units to each side, however large the distance asked for.
    float d = std::min(maxDistance, 1000.0f);
    float ext[3] = {d, d, d};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(w.query()->findNearestPoly(pt, ext, &filter, &ref, nearest)) || !ref) return false;
    glm::vec3 p = toGlm(nearest);
    float dist = glm::length(p - source);
    // The search volume is a box, whose corners lie beyond maxDistance. With a distance of 2, a
    // point offset by 1.5 on each axis is inside the box but about 2.6 away, so it is refused
    // here.
    if (dist > maxDistance) return false;
    unsigned char area = 0;
    w.navMesh()->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = dist;
    // The mask has one bit per area: area 3 gives 8.
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Works in three steps: snap both ends to the mesh, find the chain of polygons between them, then
// pull a straight line through that chain to get the corners. Returns true for a partial path as
// well, so callers must look at path.status to learn whether the target is reached.
bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) {
    path = NavMeshPath{};
    NavWorld& w = NavWorld::get();
    if (!w.ready()) return false;
    dtQueryFilter filter;
    w.filterFor(areaMask, filter);
    // Half sizes of the snapping box: an end more than 2 units off sideways or 4 up or down from
    // the mesh finds no polygon, and the call fails.
    float ext[3] = {2.0f, 4.0f, 2.0f};
    float s[3] = {source.x, source.y, source.z}, t[3] = {target.x, target.y, target.z};
    float sn[3], tn[3];
    dtPolyRef sref = 0, tref = 0;
    w.query()->findNearestPoly(s, ext, &filter, &sref, sn);
    w.query()->findNearestPoly(t, ext, &filter, &tref, tn);
    if (!sref || !tref) return false;
    constexpr int kMax = 512;
    dtPolyRef polys[kMax];
    int npolys = 0;
    if (dtStatusFailed(w.query()->findPath(sref, tref, sn, tn, &filter, polys, &npolys, kMax)) || npolys == 0) return false;
    float end[3];
    dtVcopy(end, tn);
    // When the chain stops short of the target polygon, the path ends at the point of its last
    // polygon closest to the target, since the target itself lies outside the chain.
    if (polys[npolys - 1] != tref) w.query()->closestPointOnPoly(polys[npolys - 1], tn, end, nullptr);
    float straight[kMax * 3];
    int ncorners = 0;
    w.query()->findStraightPath(sn, end, polys, npolys, straight, nullptr, nullptr, &ncorners, kMax);
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(toGlm(&straight[i * 3]));
    path.status = polys[npolys - 1] == tref ? NavMeshPath::Status::PathComplete : NavMeshPath::Status::PathPartial;
    return true;
}

} // namespace gs
