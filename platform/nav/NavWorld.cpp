/*
 * Bakes a scene's colliders into a Detour navigation mesh and walks a crowd of agents over it. A
 * build rasterizes triangles tile by tile into a tile cache, turns the cached layers into mesh
 * tiles and then creates the crowd; obstacles and links later rebuild just the tiles they touch.
 * The frame hook handles links and obstacles first, then pending tiles, then the crowd step, and
 * writes the transforms last. Agents, obstacles and links stay registered when the mesh or crowd
 * is thrown away, with their crowd slots reset, so they can be placed again.
 */
#include "platform/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/MainView.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshModifier.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/OffMeshLink.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace gs {

namespace {
// A budget for the whole mesh, not a cap on one tile column: 10 by 10 tiles get room for 400
// layers, and a single column may take up to kMaxLayers of them.
constexpr int kLayersPerTile = 4;
constexpr int kMaxLayers = 32;
constexpr int kInitialCrowd = 64;
// Detour sizes its neighbour grid and the box it searches for an agent's first polygon from this
// radius.
constexpr float kCrowdMaxRadius = 2.0f;
// Quaternion dot product of two headings less than a degree apart (the cosine of half of it).
constexpr float kFacingDot = 0.99996f;

// Smallest power of two not below v, and 1 for anything up to 1: 65 gives 128, 64 stays 64.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down: 512 and 600 both give 9, while 0 and 1 give 0.
int ilog2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}
} // namespace

// Tiles are small and few; they are kept as they are rather than compressed.
struct NavWorld::Compressor : dtTileCacheCompressor {
    // Detour sizes its output buffer from this. A plain copy does not grow, so the input size is
    // enough.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxCompressedSize,
                      int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, std::size_t(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxBufferSize,
                        int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, std::size_t(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every rebuilt tile gets its flags and the off-mesh links that start in it.
struct NavWorld::MeshProcess : dtTileCacheMeshProcess {
    NavWorld* world = nullptr;
    // Detour calls this for each tile layer just before it builds the mesh data, so whatever is
    // set here ends up in the finished tile.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Area costs are indexed by NavMesh areas, so the cache's own walkable value has to be
            // translated. Any other polygon gets no flags, and a filter accepts a polygon only if
            // it shares a flag with it, so no path crosses it.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = NavMesh::WalkableArea;
                polyFlags[i] = kWalkFlag;
            } else {
                polyFlags[i] = 0;
            }
        }
        // All links are handed over for every tile; Detour keeps those whose start lies inside it.
        // The pointers are borrowed from the world's arrays and fetched anew on each call, because
        // refilling those arrays may move them.
        params->offMeshConVerts = world->linkVerts_.data();
        params->offMeshConRad = world->linkRad_.data();
        params->offMeshConFlags = world->linkFlags_.data();
        params->offMeshConAreas = world->linkAreas_.data();
        params->offMeshConDir = world->linkDirs_.data();
        params->offMeshConUserID = world->linkIds_.data();
        params->offMeshConCount = int(world->linkRad_.size());
    }
};

// These objects come from Detour's own allocator, so its matching free functions must release
// them, not delete.
void NavWorld::Deleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavWorld::Deleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavWorld::Deleter::operator()(dtTileCache* p) const { dtFreeTileCache(p); }
void NavWorld::Deleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

NavWorld& NavWorld::get() {
    static NavWorld* w = new NavWorld; // lives as long as the program, like World
    return *w;
}

namespace {
// Scenes bake their mesh when they load, whether or not anything asked for the navigation world.
[[maybe_unused]] const bool navWorldReady = (NavWorld::get(), true);
} // namespace

// The order matters: the costs are filled before filterFor copies them into the shared filter, and
// the mesh process gets its pointer back to this world before any tile can be built.
NavWorld::NavWorld() {
    compressor_ = std::make_unique<Compressor>();
    alloc_ = std::make_unique<dtTileCacheAlloc>();
    process_ = std::make_unique<MeshProcess>();
    process_->world = this;
    for (float& c : areaCosts_) c = 1.0f;
    // A metre over a link counts as two metres of walking, so a path takes a link only where it
    // saves more than that.
    areaCosts_[NavMesh::JumpArea] = 2.0f;
    filterFor(NavMesh::AllAreas, filter_);
    // After Update and routines, before animation: agents move with what game code asked this frame.
    World::get().addHook(
        FramePhase::Animation, [this](float dt) { update(dt); }, -100);
    // Each loaded scene is baked with the settings of the last build, as build stores them in
    // settings_.
    SceneManager::addSceneLoadedListener([this](const std::string&) {
        if (bakeOnLoad_) bakeScene(settings_);
    });
}

float NavWorld::areaCost(int area) const { return area >= 0 && area < 64 ? areaCosts_[area] : 1.0f; }

// Costs below 1 are raised to 1, since Detour's search estimates the rest of a path by straight
// distance and a cheaper area would make that estimate too high. The new cost goes to the shared
// filter and to every crowd filter, so agents already in the crowd use it too. Areas outside 0 to
// 63 are ignored.
void NavWorld::areaCost(int area, float cost) {
    if (area < 0 || area >= 64) return;
    areaCosts_[area] = std::max(cost, 1.0f);
    filterFor(NavMesh::AllAreas, filter_);
    if (crowd_)
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            if (dtQueryFilter* f = crowd_->getEditableFilter(i)) f->setAreaCost(area, areaCosts_[area]);
}

// The low 16 bits of an area mask serve directly as polygon flags: a polygon passes when one of
// its flags is in the mask. Nothing is excluded separately.
void NavWorld::filterFor(int areaMask, dtQueryFilter& out) const {
    out.setIncludeFlags((unsigned short)(areaMask & 0xffff));
    out.setExcludeFlags(0);
    for (int i = 0; i < 64; ++i) out.setAreaCost(i, areaCosts_[i]);
}

// Finds the closest mesh point inside a box of half extents around p, over all areas rather than
// one agent's mask. On failure it returns false and leaves out untouched.
bool NavWorld::nearest(const glm::vec3& p, const glm::vec3& half, dtPolyRef& ref, glm::vec3& out) const {
    if (!ready()) return false;
    float pt[3] = {p.x, p.y, p.z};
    float ext[3] = {half.x, half.y, half.z};
    float nearestPt[3];
    ref = 0;
    // Detour reports success even when the box holds no polygon, and then leaves the reference at
    // 0, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(pt, ext, &filter_, &ref, nearestPt)) || !ref) return false;
    out = toGlm(nearestPt);
    return true;
}

// ---- baking ----

void NavWorld::clear() {
    // Slot numbers and carve handles belong to the crowd and cache about to be destroyed.
    // Resetting them makes place and placeObstacle treat every entry as new after the next build.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    for (auto& e : obstacles_) {
        e.carved = 0;
        e.crowdIndex = -1;
    }
    // Marked inactive, a link that is still switched on counts as changed in the next updateLinks,
    // which then puts it into the new mesh.
    for (auto& l : links_) l.active = false;
    // The crowd and the query hold pointers to the mesh, so they go before it.
    crowd_.reset();
    crowdCapacity_ = 0;
    sinceCrowdStep_ = 0.0f;
    crowdStepped_ = false;
    query_.reset();
    tileCache_.reset();
    navMesh_.reset();
    polyCount_ = 0;
    tileTris_.clear();
    verts_.clear();
    tris_.clear();
    walkable_.clear();
}

// Turns the colliders that count as ground into one triangle list with a walkable flag per
// triangle, and hands it to build. Triggers, character controllers, layers outside the mask and
// colliders on a rigidbody are left out.
bool NavWorld::bakeScene(const NavMeshBuildSettings& settings) {
    std::vector<glm::vec3> v;
    std::vector<int> idx;
    std::vector<unsigned char> walk;
    for (Collider* c : Collider::All()) {
        if (!c->live() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
        // The layer is clamped because a shift by 32 or more is undefined. Layer 3 tests bit 3 of
        // the mask.
        if (!((unsigned(settings.layerMask) >> unsigned(std::clamp(c->gameObject()->layer(), 0, 31))) & 1u)) continue;
        if (c->attachedRigidbody()) continue; // bodies that move are not ground
        const NavMeshModifier* mod = nullptr;
        // The search climbs from the collider's own object and stops at the first modifier, so a
        // nearer one hides those further up, even if it changes nothing itself.
        for (Transform* t = c->transform(); t && !mod; t = t->parent()) mod = t->gameObject()->GetComponent<NavMeshModifier>();
        if (mod && mod->ignoreFromBuild) continue;
        // Only the not walkable override has an effect here; any other area value bakes as plain
        // walkable ground.
        bool walkable = !(mod && mod->overrideArea && mod->area == NavMesh::NotWalkableArea);
        std::size_t before = idx.size();
        c->AppendTriangles(v, idx);
        // One flag for each triangle this collider added keeps the flags parallel to the index
        // list: if it grew from 36 to 72 indices, 12 flags follow.
        walk.insert(walk.end(), (idx.size() - before) / 3, walkable ? 1 : 0);
    }
    std::vector<float> verts;
    verts.reserve(v.size() * 3);
    for (const auto& p : v) {
        verts.push_back(p.x);
        verts.push_back(p.y);
        verts.push_back(p.z);
    }
    std::string label = SceneManager::activeSceneName();
    return build(std::move(verts), std::move(idx), std::move(walk), settings,
                 label.empty() ? "the scene" : "scene '" + label + "'");
}

// Throws the old mesh away and builds a new one from raw triangles, three floats per vertex and
// three indices per triangle. Returns false when there is no geometry, when Detour cannot be set
// up, or when no ground polygon comes out.
bool NavWorld::build(std::vector<float> verts, std::vector<int> tris, std::vector<unsigned char> walkable,
                     const NavMeshBuildSettings& settings, const std::string& label) {
    clear();
    // Set before anything can fail, so autoBake does not repeat a bake without result on every
    // frame.
    everBuilt_ = true;
    // Without this, a mesh built just after the frame counter restarted would look outdated to the
    // next update, which would clear it.
    lastFrame_ = World::get().frameCount();
    settings_ = settings;
    verts_ = std::move(verts);
    tris_ = std::move(tris);
    walkable_ = std::move(walkable);
    // Triangles without a flag count as walkable, and surplus flags are dropped, so later lookups
    // by triangle index stay in range.
    walkable_.resize(tris_.size() / 3, 1);
    int nverts = int(verts_.size() / 3);
    int ntris = int(tris_.size() / 3);
    auto empty = [&] {
        Log::warning("nav", "NavMesh: no walkable geometry in " + label + "; agents will stay where they are");
        return false;
    };
    if (ntris == 0 || nverts == 0) return empty();

    rcCalcBounds(verts_.data(), nverts, bmin_, bmax_);
    // A flat floor would give bounds of no height. With a floor at 0 and agents 2 high, the bounds
    // run from -1 to 3, leaving room to stand on the highest surface.
    bmin_[1] -= 1.0f;
    bmax_[1] += settings.agentHeight + 1.0f;

    // Cell sizes are divisors below, so they are kept above zero.
    const float cs = std::max(settings.cellSize, 0.01f);
    const float ch = std::max(settings.cellHeight, 0.01f);
    std::memset(&cfg_, 0, sizeof(cfg_));
    cfg_.cs = cs;
    cfg_.ch = ch;
    cfg_.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so the mesh does not promise more than the
    // agent can do: a radius of 0.5 on cells of 0.2 becomes 3 cells, and a climb of 0.5 on the
    // same height becomes 2.
    cfg_.walkableHeight = int(std::ceil(settings.agentHeight / ch));
    cfg_.walkableClimb = int(std::floor(settings.agentClimb / ch));
    cfg_.walkableRadius = int(std::ceil(settings.agentRadius / cs));
    cfg_.maxEdgeLen = int(12.0f / cs);
    cfg_.maxSimplificationError = 1.3f;
    cfg_.minRegionArea = 8 * 8;
    cfg_.mergeRegionArea = 20 * 20;
    cfg_.maxVertsPerPoly = 6;
    // Layer headers store sizes in single bytes, so a tile with its borders has to fit in 255
    // cells. With a radius of 3 cells the border is 6 and the largest tile is 243.
    cfg_.tileSize = std::clamp(settings.tileSize, 16, 255 - 2 * (cfg_.walkableRadius + 3));
    // The border lets a tile see its neighbours' geometry. Without it, erosion and the ledge
    // filter would treat the tile's edge as a drop and leave a gap between tiles.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.detailSampleDist = cs * 6.0f;
    cfg_.detailSampleMaxError = ch;
    rcVcopy(cfg_.bmin, bmin_);
    rcVcopy(cfg_.bmax, bmax_);

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin_, bmax_, cs, &gw, &gh);
    // Rounds up so a partly filled last tile still counts: 100 cells in tiles of 48 give 3 tiles.
    tilesX_ = (gw + cfg_.tileSize - 1) / cfg_.tileSize;
    tilesY_ = (gh + cfg_.tileSize - 1) / cfg_.tileSize;
    const float tcs = float(cfg_.tileSize) * cs;
    const float border = float(cfg_.borderSize) * cs;

    // Sorts the triangles into tiles up front, so that each tile rasterizes just its own. A
    // triangle is listed in every tile whose bordered box it may touch: with tiles of 10 and a
    // border of 1, one spanning 10.5 to 12 goes to tile 1 and also to tile 0. Only x and z matter,
    // as tiles are full-height columns.
    tileTris_.assign(std::size_t(tilesX_ * tilesY_), {});
    for (int i = 0; i < ntris; ++i) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* p = &verts_[std::size_t(tris_[std::size_t(i * 3 + k)]) * 3];
            lo[0] = std::min(lo[0], p[0]);
            hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[1] = std::max(hi[1], p[2]);
        }
        int x0 = std::clamp(int(std::floor((lo[0] - border - bmin_[0]) / tcs)), 0, tilesX_ - 1);
        int x1 = std::clamp(int(std::floor((hi[0] + border - bmin_[0]) / tcs)), 0, tilesX_ - 1);
        int y0 = std::clamp(int(std::floor((lo[1] - border - bmin_[2]) / tcs)), 0, tilesY_ - 1);
        int y1 = std::clamp(int(std::floor((hi[1] + border - bmin_[2]) / tcs)), 0, tilesY_ - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) tileTris_[std::size_t(y * tilesX_ + x)].push_back(i);
    }

    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof(tcp));
    rcVcopy(tcp.orig, bmin_);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = cfg_.tileSize;
    tcp.height = cfg_.tileSize;
    // The cache takes these three in world units, while cfg_ holds them in cells.
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentClimb;
    tcp.maxSimplificationError = cfg_.maxSimplificationError;
    tcp.maxTiles = tilesX_ * tilesY_ * kLayersPerTile;
    tcp.maxObstacles = std::max(settings.maxObstacles, 1);
    tileCache_.reset(dtAllocTileCache());
    // The cache keeps the allocator, compressor and mesh process by pointer, so all three must
    // outlive it.
    if (!tileCache_ || dtStatusFailed(tileCache_->init(&tcp, alloc_.get(), compressor_.get(), process_.get()))) {
        Log::error("nav", "NavMesh: could not set up the tile cache");
        clear();
        return false;
    }

    dtNavMeshParams np;
    std::memset(&np, 0, sizeof(np));
    rcVcopy(np.orig, bmin_);
    np.tileWidth = tcs;
    np.tileHeight = tcs;
    // Detour packs tile, polygon and a reuse counter into one 32-bit reference and wants at least
    // 10 bits for the counter, which leaves 22 to share. For 400 layers that is 9 bits of tiles
    // (512) and 13 bits of polygons (8192 per tile).
    int tileBits = std::min(ilog2(nextPow2(tilesX_ * tilesY_ * kLayersPerTile)), 14);
    int polyBits = 22 - tileBits;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    navMesh_.reset(dtAllocNavMesh());
    query_.reset(dtAllocNavMeshQuery());
    if (!navMesh_ || dtStatusFailed(navMesh_->init(&np)) || !query_ || dtStatusFailed(query_->init(navMesh_.get(), 2048))) {
        Log::error("nav", "NavMesh: could not set up the mesh");
        clear();
        return false;
    }

    for (int y = 0; y < tilesY_; ++y)
        for (int x = 0; x < tilesX_; ++x) {
            std::vector<unsigned char*> layers;
            rasterizeTile(x, y, layers);
        }
    // A second pass turns cached layers into mesh tiles. Later obstacle and link changes repeat
    // just this part, so the triangles are not rasterized again.
    for (int y = 0; y < tilesY_; ++y)
        for (int x = 0; x < tilesX_; ++x) tileCache_->buildNavMeshTilesAt(x, y, navMesh_.get());

    const dtNavMesh* mesh = navMesh_.get();
    // Polygons made for off-mesh links are not counted, since links alone give nobody ground to
    // stand on.
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].getType() == DT_POLYTYPE_GROUND) ++polyCount_;
    }
    if (polyCount_ == 0) {
        empty();
        return false;
    }

    // Room for everything registered plus one, but no less than kInitialCrowd: 100 entries ask for
    // 101 and get 128.
    resetCrowd(std::max(kInitialCrowd, nextPow2(int(agents_.size() + obstacles_.size()) + 1)));
    // Links and obstacles need the finished mesh, as both are placed against it. The carving they
    // queue is then worked off at once, so the first paths already go around obstacles.
    updateLinks();
    updateObstacles();
    bool upToDate = false;
    // Each call rebuilds at most one waiting tile, hence the loop. What is left after 256 rounds
    // is finished by the per-frame update.
    for (int i = 0; i < 256 && !upToDate; ++i) tileCache_->update(0.0f, navMesh_.get(), &upToDate);
    return true;
}

// Runs one tile through Recast: triangles to solid spans, filters, open space, erosion by the
// agent radius, then flat layers stored in the tile cache. A tile without triangles, or one where
// a stage fails, adds no layer and so has no mesh. Each stage's input is freed as soon as the next
// is made, on failure too.
void NavWorld::rasterizeTile(int tx, int ty, std::vector<unsigned char*>&) {
    rcContext ctx(false);
    rcConfig tcfg = cfg_;
    const float tcs = float(cfg_.tileSize) * cfg_.cs;
    tcfg.bmin[0] = cfg_.bmin[0] + float(tx) * tcs;
    tcfg.bmin[1] = cfg_.bmin[1];
    tcfg.bmin[2] = cfg_.bmin[2] + float(ty) * tcs;
    tcfg.bmax[0] = cfg_.bmin[0] + float(tx + 1) * tcs;
    tcfg.bmax[1] = cfg_.bmax[1];
    tcfg.bmax[2] = cfg_.bmin[2] + float(ty + 1) * tcs;
    // Grown on the ground axes only, to match the bordered width and height; the vertical range is
    // the same for all tiles.
    tcfg.bmin[0] -= float(tcfg.borderSize) * tcfg.cs;
    tcfg.bmin[2] -= float(tcfg.borderSize) * tcfg.cs;
    tcfg.bmax[0] += float(tcfg.borderSize) * tcfg.cs;
    tcfg.bmax[2] += float(tcfg.borderSize) * tcfg.cs;

    const auto& list = tileTris_[std::size_t(ty * tilesX_ + tx)];
    if (list.empty()) return;
    std::vector<int> tris;
    tris.reserve(list.size() * 3);
    for (int i : list)
        for (int k = 0; k < 3; ++k) tris.push_back(tris_[std::size_t(i * 3 + k)]);
    std::vector<unsigned char> areas(list.size(), 0);
    int nverts = int(verts_.size() / 3);
    int ntris = int(list.size());
    // Marks triangles by slope first. Those flagged as not walkable are then cleared but still
    // rasterized, which is what makes them block.
    rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts_.data(), nverts, tris.data(), ntris, areas.data());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!walkable_[std::size_t(list[i])]) areas[i] = RC_NULL_AREA;

    rcHeightfield* solid = rcAllocHeightfield();
    if (!solid || !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch)) {
        rcFreeHeightField(solid);
        return;
    }
    rcRasterizeTriangles(&ctx, verts_.data(), nverts, tris.data(), areas.data(), ntris, *solid, tcfg.walkableClimb);
    // This filter can turn low steps walkable again, so it runs before the two that take away
    // ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);

    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    bool ok = chf && rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    // Shrinks the walkable area by the agent radius, so that an agent's centre may go anywhere on
    // the mesh without its body entering a wall.
    if (!ok || !rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf)) {
        rcFreeCompactHeightfield(chf);
        return;
    }
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    // Splits floors that overlap, such as a bridge and the street below it, into separate layers,
    // since a cached layer holds one height per cell.
    ok = lset && rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
    rcFreeCompactHeightfield(chf);
    if (!ok) {
        rcFreeHeightfieldLayerSet(lset);
        return;
    }
    for (int i = 0; i < std::min(lset->nlayers, kMaxLayers); ++i) {
        const rcHeightfieldLayer* layer = &lset->layers[i];
        dtTileCacheLayerHeader header;
        std::memset(&header, 0, sizeof(header));
        // The cache refuses a layer whose magic or version does not match.
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer->bmin);
        dtVcopy(header.bmax, layer->bmax);
        header.width = (unsigned char)layer->width;
        header.height = (unsigned char)layer->height;
        header.minx = (unsigned char)layer->minx;
        header.maxx = (unsigned char)layer->maxx;
        header.miny = (unsigned char)layer->miny;
        header.maxy = (unsigned char)layer->maxy;
        header.hmin = (unsigned short)layer->hmin;
        header.hmax = (unsigned short)layer->hmax;
        unsigned char* data = nullptr;
        int size = 0;
        // A layer that cannot be packed is skipped and the others are still added.
        if (dtStatusFailed(
                dtBuildTileCacheLayer(compressor_.get(), &header, layer->heights, layer->areas, layer->cons, &data, &size)))
            continue;
        // With this flag the cache owns the data once the tile is accepted. If it is refused, for
        // instance because the cache is full, the data is still ours to free.
        if (dtStatusFailed(tileCache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    }
    rcFreeHeightfieldLayerSet(lset);
}

// Rebuilds all layers of the column under p from the cache, with the current carvings and links. A
// point outside the bounds is clamped to the nearest edge tile.
void NavWorld::rebuildTileAt(const glm::vec3& p) {
    if (!tileCache_) return;
    const float tcs = float(cfg_.tileSize) * cfg_.cs;
    int tx = std::clamp(int(std::floor((p.x - bmin_[0]) / tcs)), 0, tilesX_ - 1);
    int ty = std::clamp(int(std::floor((p.z - bmin_[2]) / tcs)), 0, tilesY_ - 1);
    tileCache_->buildNavMeshTilesAt(tx, ty, navMesh_.get());
}

// ---- crowd ----

void NavWorld::resetCrowd(int capacity) {
    // place and placeObstacle skip anything that already has a slot, so old slot numbers must go
    // before the new crowd is filled.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    for (auto& e : obstacles_) e.crowdIndex = -1;
    crowd_.reset(dtAllocCrowd());
    crowdCapacity_ = capacity;
    if (!crowd_->init(capacity, kCrowdMaxRadius, navMesh_.get())) {
        Log::error("nav", "NavMesh: could not set up the crowd");
        crowd_.reset();
        crowdCapacity_ = 0;
        return;
    }
    // Avoidance qualities from cheap to thorough (sampling rings and depth).
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    // Far agents weigh six velocities (straight on at full and half pace, and four turns) where
    // the low quality weighs eleven: nobody watches their finer choices.
    p.adaptiveDivs = 5;
    p.adaptiveRings = 1;
    p.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(kFarAvoidanceType, &p);
    // Area masks keep their slot when the crowd is replaced. Slots without a mask yet accept every
    // area.
    for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
        filterFor(std::size_t(i) < filterMasks_.size() ? filterMasks_[std::size_t(i)] : NavMesh::AllAreas,
                  *crowd_->getEditableFilter(i));
    // Everyone is placed again from the transform, and agents with a destination ask for their
    // path anew. Carving obstacles live in the tile cache, not in the crowd.
    for (NavMeshAgent* a : agents_) place(a);
    for (auto& e : obstacles_)
        if (!e.carving) placeObstacle(e);
}

void NavWorld::ensureCrowd(int needed) {
    // A Detour crowd cannot grow, so a larger one replaces it and everybody is placed again.
    // Doubling on top makes that rare: a 65th entry in a crowd of 64 leads to 256 slots. Callers
    // must look at their own slot again afterwards, because the reset may have placed them.
    if (crowd_ && needed <= crowdCapacity_) return;
    resetCrowd(nextPow2(std::max(needed, kInitialCrowd)) * (crowd_ ? 2 : 1));
}

// Agents with the same area mask share one of the crowd's few query filters.
int NavWorld::filterIndex(int areaMask) const {
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return int(i);
    // Once every slot is taken, further masks share the filter in slot 0.
    if (filterMasks_.size() >= std::size_t(DT_CROWD_MAX_QUERY_FILTER_TYPE)) return 0;
    // Slots are handed out in order of first use and not given back here, so an index stays valid
    // for every agent holding it.
    filterMasks_.push_back(areaMask);
    if (crowd_) filterFor(areaMask, *crowd_->getEditableFilter(int(filterMasks_.size() - 1)));
    return int(filterMasks_.size() - 1);
}

// Translates an agent's fields into Detour's parameters, both for placing it and for every later
// change. It may also claim a new filter slot for the agent's area mask.
dtCrowdAgentParams NavWorld::paramsOf(const NavMeshAgent* a) const {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(a->radius_, 0.01f);
    p.height = std::max(a->height_, 0.01f);
    p.maxAcceleration = std::max(a->acceleration_, 0.0f);
    // A far agent steers on one crowd step in kFarStepEvery: on that step it may change its pace
    // by as much as it would have over all of them, so it speeds up and slows down as fast.
    if (a->farAvoidance_) p.maxAcceleration *= float(kFarStepEvery);
    // A standing agent still needs a speed for Detour's link timing.
    p.maxSpeed = std::max(std::min(a->speed_, a->brakeSpeed_), 1e-3f);
    // Ranges scale with body size: a radius of 0.5 looks 6 units ahead for neighbours and walls,
    // and shortens its path over 15.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // No separation force: it repels agents from neighbours metres away (and from obstacles),
    // holding them short of their goal; avoidance and collision keep them apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const int quality = int(a->avoidance_);
    // Nor do they look as far ahead: half the range still holds every neighbour they can touch
    // this frame, and it halves the neighbours and walls they weigh.
    if (a->farAvoidance_) p.collisionQueryRange = p.radius * 6.0f;
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Quality 0 means no avoidance at all, and 1 to 4 pick presets 0 to 3. A far agent uses
        // the far preset whatever its quality.
        p.obstacleAvoidanceType = (unsigned char)(a->farAvoidance_ ? kFarAvoidanceType : std::clamp(quality - 1, 0, 3));
    }
    p.separationWeight = 2.0f;
    p.queryFilterType = (unsigned char)filterIndex(a->areaMask);
    p.userData = const_cast<NavMeshAgent*>(a);
    return p;
}

// Gives an agent a crowd slot at the mesh point nearest to it, and does nothing if it has one. If
// no point is found or the crowd is full it stays unplaced, and update tries again each frame.
void NavWorld::place(NavMeshAgent* a) {
    if (!ready() || a->crowdIndex_ >= 0) return;
    int inCrowd = 1;
    for (NavMeshAgent* o : agents_) inCrowd += o->crowdIndex_ >= 0 ? 1 : 0;
    for (auto& e : obstacles_) inCrowd += e.crowdIndex >= 0 ? 1 : 0;
    ensureCrowd(inCrowd);
    if (!crowd_ || a->crowdIndex_ >= 0) return; // a new crowd placed it already
    Transform* t = a->transform();
    // The transform sits baseOffset above the ground, while Detour works with the point on the
    // ground.
    glm::vec3 p = t->position() - glm::vec3(0.0f, a->baseOffset, 0.0f);
    dtPolyRef ref = 0;
    glm::vec3 q;
    // Within this box the agent counts as standing on the mesh: radius 0.5 and height 2 allow 1
    // unit sideways and 2 up or down.
    glm::vec3 half(std::max(a->radius_ * 2.0f, 0.5f), std::max(a->height_, 1.0f), std::max(a->radius_ * 2.0f, 0.5f));
    if (!nearest(p, half, ref, q)) {
        // Wider boxes are tried only when the small one is empty, as they cost more to search. The
        // warnings appear once per agent although placing is retried.
        if (!nearest(p, {10, 20, 10}, ref, q) && !nearest(p, {100, 100, 100}, ref, q)) {
            if (!a->loggedOffMesh_) {
                a->loggedOffMesh_ = true;
                Log::warning("nav", "NavMeshAgent on " + a->gameObject()->path() + " is nowhere near the navigation mesh");
            }
            return;
        }
        if (!a->loggedOffMesh_) {
            a->loggedOffMesh_ = true;
            Log::warning("nav", "NavMeshAgent on " + a->gameObject()->path() + " is not on the navigation mesh; moved to (" +
                                    formatFloat(q.x) + ", " + formatFloat(q.y) + ", " + formatFloat(q.z) + ")");
        }
    }
    dtCrowdAgentParams params = paramsOf(a);
    int idx = crowd_->addAgent(&q.x, &params);
    if (idx < 0) return;
    a->crowdIndex_ = idx;
    if (a->updatePosition) {
        glm::vec3 wp = q + glm::vec3(0.0f, a->baseOffset, 0.0f);
        if (glm::length(wp - t->position()) > 1e-4f) t->position(wp);
    }
    // Remembers what was written here, so update does not take this move for a teleport by game
    // code.
    a->written_ = t->position();
    a->version_ = t->version();
    a->stepFrom_ = q;
    a->stepVelocity_ = glm::vec3(0.0f);
    a->moving_ = false;
    // Far agents take turns to steer, spread by crowd slot: a quarter of them on each step.
    a->farTurn_ = idx % kFarStepEvery;
    // Covers a destination set before the agent was on the mesh, and one that was lost with the
    // old crowd.
    if (a->hasDestination_ && !a->isStopped_) a->requestMove();
}

void NavWorld::unplace(NavMeshAgent* a) {
    // Only the slot is given up. The agent stays registered and keeps its destination, so it can
    // be placed again.
    if (a->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    a->moving_ = false;
}

void NavWorld::addAgent(NavMeshAgent* a) {
    // Registering twice is harmless, so a second call simply tries again to place the agent.
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
    place(a);
}

void NavWorld::removeAgent(NavMeshAgent* a) {
    unplace(a);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

// ---- obstacles ----

namespace {
struct ObstaclePose {
    glm::vec3 base; // bottom centre
    glm::vec3 half; // box half extents
    float radius;
    float height;
    float yaw; // radians
};
// Reduces an obstacle to an upright shape in world space. Only its turn around the vertical axis
// survives; tilt is dropped.
ObstaclePose poseOf(const NavMeshObstacle* o) {
    const Transform* t = o->transform();
    // Mirrored objects have negative scale, which would give negative sizes.
    glm::vec3 s = glm::abs(t->lossyScale());
    glm::vec3 c = t->TransformPoint(o->center);
    ObstaclePose p;
    glm::vec3 f = t->forward();
    // Facing along z gives 0, facing along x gives a quarter turn.
    p.yaw = std::atan2(f.x, f.z);
    if (o->shape == NavMeshObstacleShape::Box) {
        p.half = o->size * s * 0.5f;
        p.height = p.half.y * 2.0f;
        p.radius = std::max(p.half.x, p.half.z);
    } else {
        // A capsule stays round under uneven scale by taking the larger ground axis: radius 0.5 at
        // scale 2 by 1 becomes 1.
        p.radius = o->radius * std::max(s.x, s.z);
        p.height = o->height * s.y;
        p.half = glm::vec3(p.radius, p.height * 0.5f, p.radius);
    }
    p.base = c - glm::vec3(0.0f, p.height * 0.5f, 0.0f);
    return p;
}
} // namespace

// A carving obstacle is queued in the tile cache and cuts the mesh when its tiles are next
// rebuilt; any other becomes a crowd agent that hardly moves.
void NavWorld::placeObstacle(ObstacleEntry& e) {
    if (!ready()) return;
    ObstaclePose p = poseOf(e.obstacle);
    e.placed = p.base;
    e.placedYaw = p.yaw;
    if (e.carving) {
        // The mesh is already shrunk by the agent radius at walls; carve the same margin.
        float grow = settings_.agentRadius;
        dtStatus st;
        if (e.obstacle->shape == NavMeshObstacleShape::Box) {
            // The cache wants the middle of a box but the bottom of a cylinder, hence the
            // different heights.
            float center[3] = {p.base.x, p.base.y + p.half.y, p.base.z};
            float half[3] = {p.half.x + grow, p.half.y, p.half.z + grow};
            st = tileCache_->addBoxObstacle(center, half, p.yaw, &e.carved);
        } else {
            float pos[3] = {p.base.x, p.base.y, p.base.z};
            st = tileCache_->addObstacle(pos, p.radius + grow, std::max(p.height, 0.1f), &e.carved);
        }
        if (dtStatusFailed(st)) e.carved = 0; // full this frame; tried again next frame
        return;
    }
    int inCrowd = 1;
    for (NavMeshAgent* o : agents_) inCrowd += o->crowdIndex_ >= 0 ? 1 : 0;
    for (auto& o : obstacles_) inCrowd += o.crowdIndex >= 0 ? 1 : 0;
    ensureCrowd(inCrowd);
    // Growing the crowd places every obstacle in the list, so this one may have its slot by now.
    if (!crowd_ || e.crowdIndex >= 0) return;
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = std::max(p.radius, 0.05f);
    params.height = std::max(p.height, 0.1f);
    // No update flags are set, so it neither steers nor avoids; it is just something for its
    // neighbours to avoid.
    params.maxSpeed = 1e-3f;
    params.collisionQueryRange = params.radius * 4.0f;
    params.pathOptimizationRange = params.radius * 4.0f;
    int idx = crowd_->addAgent(&p.base.x, &params);
    if (idx < 0) return;
    e.crowdIndex = idx;
    e.placed = toGlm(crowd_->getAgent(idx)->npos);
}

void NavWorld::unplaceObstacle(ObstacleEntry& e) {
    // The removal is only queued; the ground comes back when the cache rebuilds the tiles during a
    // later update.
    if (e.carved && tileCache_) tileCache_->removeObstacle(e.carved);
    e.carved = 0;
    if (e.crowdIndex >= 0 && crowd_) crowd_->removeAgent(e.crowdIndex);
    e.crowdIndex = -1;
}

void NavWorld::addObstacle(NavMeshObstacle* o) {
    for (auto& e : obstacles_)
        if (e.obstacle == o) return;
    ObstacleEntry e;
    e.obstacle = o;
    e.carving = o->carving;
    // Listed before it is placed, because a crowd that grows meanwhile places its obstacles from
    // this list.
    obstacles_.push_back(e);
    placeObstacle(obstacles_.back());
}

void NavWorld::removeObstacle(NavMeshObstacle* o) {
    for (auto it = obstacles_.begin(); it != obstacles_.end(); ++it)
        if (it->obstacle == o) {
            unplaceObstacle(*it);
            obstacles_.erase(it);
            return;
        }
}

// Compares each obstacle with how it was last placed, and places it again where its kind, position
// or turn has changed. Entries that could not be placed before are retried here.
void NavWorld::updateObstacles() {
    for (auto& e : obstacles_) {
        NavMeshObstacle* o = e.obstacle;
        if (o->carving != e.carving) {
            unplaceObstacle(e);
            e.carving = o->carving;
            placeObstacle(e);
            continue;
        }
        if (e.carving) {
            if (!e.carved) {
                placeObstacle(e);
                continue;
            }
            ObstaclePose p = poseOf(o);
            // Only a box looks different when turned; 0.05 radians is about 3 degrees.
            bool turned = o->shape == NavMeshObstacleShape::Box && std::abs(p.yaw - e.placedYaw) > 0.05f;
            // Each new carving rebuilds tiles, so small moves are ignored. The distance is
            // measured from the last carved place and therefore adds up: at 0.04 a frame and a
            // threshold of 0.1, the third frame carves again.
            if (glm::length(p.base - e.placed) > o->carvingMoveThreshold || turned) {
                unplaceObstacle(e);
                placeObstacle(e);
            }
            continue;
        }
        if (e.crowdIndex < 0) {
            placeObstacle(e);
            continue;
        }
        ObstaclePose p = poseOf(o);
        if (glm::length(p.base - e.placed) > 0.05f) {
            unplaceObstacle(e);
            placeObstacle(e);
            continue;
        }
        // Neighbours push it during the crowd's collision pass; it does not give way.
        dtCrowdAgent* ag = crowd_->getEditableAgent(e.crowdIndex);
        // Velocities are cleared along with the position, as neighbours use them to predict where
        // it will be.
        dtVcopy(ag->npos, &e.placed.x);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }
}

// ---- links ----

void NavWorld::addLink(OffMeshLink* l) {
    for (auto& e : links_)
        if (e.link == l) return;
    LinkEntry e;
    e.link = l;
    // This just registers the link; the next updateLinks puts it into the mesh.
    links_.push_back(e);
}

void NavWorld::removeLink(OffMeshLink* l) {
    for (auto it = links_.begin(); it != links_.end(); ++it)
        if (it->link == l) {
            // Copied before the erase, which ends the iterator's life.
            bool was = it->active;
            glm::vec3 a = it->a;
            links_.erase(it);
            if (was && ready()) {
                // The order matters: the tile takes its links from the arrays, so they must be
                // refilled first.
                updateLinks(); // drops it from the arrays
                rebuildTileAt(a);
            }
            return;
        }
}

// Looks for links that were switched, moved or given new ends. Only if something changed are the
// arrays refilled and the affected tiles rebuilt.
void NavWorld::updateLinks() {
    if (!ready()) return;
    std::vector<glm::vec3> touched;
    bool changed = false;
    for (auto& e : links_) {
        OffMeshLink* l = e.link;
        Transform* s = l->startTransform.get();
        Transform* f = l->endTransform.get();
        bool active = l->activated && s && f;
        bool refsChanged = s != e.start || f != e.end;
        glm::vec3 a = e.a, b = e.b;
        // Positions are read when a link is switched on or gets new ends; after that they stay
        // fixed unless autoUpdatePositions is set.
        if (active && (refsChanged || !e.active || l->autoUpdatePositions)) {
            a = s->position();
            b = f->position();
        }
        bool moved = glm::length(a - e.a) > 0.05f || glm::length(b - e.b) > 0.05f;
        if (active == e.active && !refsChanged && !moved && l->biDirectional == e.bidirectional) continue;
        // A link is stored in the tile of its start, so a moved start touches two tiles: the old
        // one must lose it and the new one gain it.
        if (e.active) touched.push_back(e.a);
        if (active) touched.push_back(a);
        e.start = s;
        e.end = f;
        e.a = a;
        e.b = b;
        e.active = active;
        e.bidirectional = l->biDirectional;
        changed = true;
    }
    // A removed link leaves no entry to compare, but the arrays then hold more links than are
    // active.
    bool anyRemoved =
        linkRad_.size() != std::size_t(std::count_if(links_.begin(), links_.end(), [](const LinkEntry& e) { return e.active; }));
    if (!changed && !anyRemoved) return;
    linkVerts_.clear();
    linkRad_.clear();
    linkFlags_.clear();
    linkAreas_.clear();
    linkDirs_.clear();
    linkIds_.clear();
    unsigned id = 0;
    for (auto& e : links_) {
        // Inactive links are counted too, so an id is the link's place in the list plus one.
        ++id;
        if (!e.active) continue;
        // Ends a little above or beside the mesh still join it.
        glm::vec3 a = e.a, b = e.b;
        dtPolyRef ref;
        glm::vec3 q;
        if (nearest(a, {1.0f, 2.0f, 1.0f}, ref, q)) a = q;
        if (nearest(b, {1.0f, 2.0f, 1.0f}, ref, q)) b = q;
        // Six floats per link, in step with the one entry each in the other arrays; Detour reads
        // them all by the same index.
        for (float v : {a.x, a.y, a.z, b.x, b.y, b.z}) linkVerts_.push_back(v);
        linkRad_.push_back(settings_.agentRadius);
        linkFlags_.push_back(kJumpFlag);
        linkAreas_.push_back(NavMesh::JumpArea);
        linkDirs_.push_back(e.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds_.push_back(id);
    }
    // Comes last, because each rebuild reads the arrays filled above.
    for (const auto& p : touched) rebuildTileAt(p);
}

// ---- frame ----

void NavWorld::autoBake() {
    // Bakes only when an agent needs a mesh and no build has been attempted since the world was
    // last reset.
    if (everBuilt_ || agents_.empty()) return;
    bakeScene(settings_);
}

// Runs the frame in a fixed order: mesh changes come before the crowd step so that agents steer on
// current ground, and transforms are written last.
void NavWorld::update(float dt) {
    long long frame = World::get().frameCount();
    if (frame < lastFrame_) {
        // The world was reset: a new set of objects, so a new mesh when one is needed.
        clear();
        everBuilt_ = false;
    }
    lastFrame_ = frame;
    autoBake();
    if (!ready() || !crowd_) return;
    updateLinks();
    updateObstacles();
    bool upToDate = false;
    for (int i = 0; i < 64 && !upToDate; ++i) tileCache_->update(dt, navMesh_.get(), &upToDate);

    // The crowd steps when kCrowdStep has passed since its last step (the first step at once);
    // a frame of a tenth of a millisecond less still counts, as sums of frame times round.
    if (dt > 0.0f) sinceCrowdStep_ += dt;
    const bool step = sinceCrowdStep_ > 0.0f && (!crowdStepped_ || sinceCrowdStep_ >= kCrowdStep - 1e-4f);

    // What the player sees is what the main camera sees; without one, everything counts as seen.
    MainView view;
    // The camera is asked for only on a step. With farAvoidance_ at zero this stays false and no
    // agent is ever treated as far.
    const bool viewed = step && farAvoidance_ > 0.0f && !agents_.empty() && MainView::current(view);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (a->crowdIndex_ < 0) {
            place(a);
            continue;
        }
        Transform* t = a->transform();
        // The version is a cheap first test; positions are compared only after something has
        // changed the transform.
        if (t->version() != a->version_) {
            // Moved by code (not only turned): a teleport.
            if (glm::length(t->position() - a->written_) > 1e-3f) a->Warp(t->position() - glm::vec3(0.0f, a->baseOffset, 0.0f));
            a->version_ = t->version();
        }
        // The slot is checked again, as Warp has just run.
        if (!step || a->crowdIndex_ < 0) continue;
        // Area masks are plain fields: pick up a change here.
        if (crowd_->getAgent(a->crowdIndex_)->params.queryFilterType != filterIndex(a->areaMask)) {
            dtCrowdAgentParams p = paramsOf(a);
            crowd_->updateAgentParameters(a->crowdIndex_, &p);
        }
        // Far from the goal or out of sight, the cheapest avoidance: decided from positions and
        // the camera alone, so the same on any machine.
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        bool far = false;
        // Distance to the goal counts only once the crowd has a valid target, and height is
        // ignored.
        if (farAvoidance_ > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float dx = ag->targetPos[0] - ag->npos[0], dz = ag->targetPos[2] - ag->npos[2];
            far = dx * dx + dz * dz > farAvoidance_ * farAvoidance_;
        }
        if (!far && viewed) far = !view.sees(toGlm(ag->npos), kSeenDistance);
        if (far != a->farAvoidance_) {
            a->farAvoidance_ = far;
            dtCrowdAgentParams p = paramsOf(a);
            crowd_->updateAgentParameters(a->crowdIndex_, &p);
        }
    }
    // A step covers all the time since the last one, not a fixed amount, so a slow frame gives one
    // long step.
    const float stepTime = sinceCrowdStep_;
    if (step) {
        // New velocities come out of this step, so each agent works out its heading again, apart
        // from the resting ones below.
        for (NavMeshAgent* a : agents_) a->facingStale_ = true;
        // Detour skips every agent that is not walking, but still counts it as a neighbour at
        // its position and velocity: marked so for this one step, a far agent off its turn
        // costs the crowd nothing. Agents on a link are left as they are.
        resting_.clear();
        for (NavMeshAgent* a : agents_) {
            if (a->crowdIndex_ < 0 || !a->farAvoidance_) continue;
            // With a far agent steering on every fourth step, one at turn 3 moves to 0 and steers
            // now, while one at turn 0 waits through 1, 2 and 3 first.
            a->farTurn_ = (a->farTurn_ + 1) % kFarStepEvery;
            if (a->farTurn_ == 0) continue;
            dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
            if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            ag->state = DT_CROWDAGENT_STATE_INVALID;
            a->facingStale_ = false; // its velocity stays as it was
            resting_.push_back(a->crowdIndex_);
        }
        crowd_->update(stepTime, nullptr);
        // The resting ones glide on along the mesh, so walls hold them as they hold the others.
        for (int idx : resting_) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
            // Restored before anything else reads it; otherwise the agent would stay out of every
            // later step.
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            // One that arrived or was stopped holds still until it steers (and slows) again.
            if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || dtVlenSqr(ag->vel) < 1e-8f) continue;
            float to[3];
            dtVmad(to, ag->npos, ag->vel, stepTime);
            if (ag->corridor.movePosition(to, query_.get(), crowd_->getFilter(ag->params.queryFilterType)))
                dtVcopy(ag->npos, ag->corridor.getPos());
        }
        sinceCrowdStep_ = 0.0f;
        crowdStepped_ = true;
    }

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        if (!ag || !ag->active) continue;
        Transform* t = a->transform();
        glm::vec3 pos = toGlm(ag->npos);
        if (step) {
            // Measured from the ground really covered, so pushes and walls are included. A step
            // needs elapsed time, so there is no division by zero.
            a->stepVelocity_ = (pos - a->stepFrom_) / stepTime;
            a->stepFrom_ = pos;
        } else {
            // Between steps the agent is drawn ahead at its last measured velocity: 0.1 units in
            // 0.05 seconds is 2 a second, so 0.02 seconds later it stands 0.04 further on.
            pos += a->stepVelocity_ * sinceCrowdStep_;
        }
        // Position and turn are written together: every bone below hears of one change, not two.
        bool moves = false, turns = false;
        glm::vec3 wp = t->position();
        glm::quat wq = t->rotation();
        if (a->updatePosition) {
            glm::vec3 p = pos + glm::vec3(0.0f, a->baseOffset, 0.0f);
            if (glm::length(p - wp) > 1e-6f) {
                wp = p;
                moves = true;
            }
        }
        // The heading changes only when the agent steers; between its steps it turns on towards
        // the same one, and within a degree of it there is nothing to turn (avoidance jiggles
        // the velocity by less on every step of a straight walk).
        if (a->updateRotation && dt > 0.0f && ag->state != DT_CROWDAGENT_STATE_OFFMESH) {
            if (a->facingStale_) {
                glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
                // Below this speed the direction is mostly noise, so the agent keeps the way it
                // faces.
                a->hasFacing_ = glm::length(v) > 0.1f;
                if (a->hasFacing_) a->facing_ = Quaternion::LookRotation(v);
                a->facingStale_ = false;
            }
            // A quaternion and its negative are the same rotation, hence the absolute value.
            if (a->hasFacing_ && std::abs(glm::dot(wq, a->facing_)) < kFacingDot) {
                wq = Quaternion::RotateTowards(wq, a->facing_, a->angularSpeed * dt);
                turns = true;
            }
        }
        if (moves && turns)
            t->SetPositionAndRotation(wp, wq);
        else if (moves)
            t->position(wp);
        else if (turns)
            t->rotation(wq);
        a->written_ = wp; // what a read gives back, within the teleport test's millimetre
        a->version_ = t->version();

        // Arrival, braking and path checks depend on crowd results, which change only on a step.
        if (!step) continue;
        if (!a->hasDestination_ || a->isStopped_) continue;
        if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) continue;
        float remaining = a->remainingDistance();
        float arrive = std::max(a->stoppingDistance, 0.02f);
        // Stopping and starting again use different distances so the agent does not flicker
        // between them: with a stopping distance of 1 and a radius of 0.5 it stops at 1 and sets
        // off again beyond 1.25.
        if (a->moving_ && remaining <= arrive) {
            crowd_->resetMoveTarget(a->crowdIndex_);
            a->moving_ = false;
            a->stepVelocity_ = glm::vec3(0.0f); // arrived: it waits here for the next step
        } else if (!a->moving_ && remaining > arrive + std::max(0.25f, a->radius_ * 0.5f)) {
            a->requestMove(); // pushed away from where it stopped
        }
        // Braking: no faster than what still stops it at the stopping distance.
        float cap = a->speed_;
        // The speed from which the agent can still stop is the root of twice the acceleration
        // times the distance left: acceleration 8 with 0.25 to go gives 2. The extra 0.05 keeps it
        // creeping so it does get there.
        if (a->moving_ && a->autoBraking && a->stoppingDistance > 0.0f)
            cap = std::min(cap, std::sqrt(2.0f * std::max(a->acceleration_, 0.1f) * std::max(remaining - arrive, 0.0f)) + 0.05f);
        // Parameters are sent again only for a noticeable change; paramsOf then takes the lower of
        // speed and braking speed.
        if (std::abs(cap - a->brakeSpeed_) > 1e-3f) {
            a->brakeSpeed_ = cap;
            dtCrowdAgentParams p = paramsOf(a);
            crowd_->updateAgentParameters(a->crowdIndex_, &p);
        }
        // A partial path ends at the closest point the search could reach. The agent still walks
        // there, and the flag keeps the warning from repeating on every step.
        if (a->moving_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial && !a->loggedUnreachable_) {
            a->loggedUnreachable_ = true;
            Log::warning("nav", "NavMeshAgent on " + a->gameObject()->path() +
                                    ": destination cannot be reached; going to the nearest reachable point");
        }
    }
}

} // namespace gs
