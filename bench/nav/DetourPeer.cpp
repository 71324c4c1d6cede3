/*
 * Runs DetourCrowd on a navigation mesh of a single polygon, with the scenario's soldiers as
 * agents. The constructor stores the soldiers, builds the mesh and then the crowd, in that order,
 * because the crowd needs both the mesh and the soldier count. After that target() requests
 * destinations, step() advances the simulation and position() reads it back. ids runs parallel to
 * soldiers, so a scenario index finds its agent. A failed setup step aborts the program, so no
 * timing comes from a half-built crowd.
 */
#include "DetourPeer.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace navbench {

namespace {

// Main battle rectangle (x in [-5.6, 5.6], z in [-11.2, 11.2]) as one quad, 0.1 cells.
constexpr float MIN_X = -5.6f, MIN_Z = -11.2f, MAX_X = 5.6f, MAX_Z = 11.2f;
constexpr float CS = 0.1f, CH = 0.1f;
constexpr int NVP = 6;
// Adaptive sampling (divisions, rings, depth) of each avoidance level.
constexpr unsigned char LEVELS[DetourPeer::AVOIDANCE_LEVELS][3] = {
    {5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

void fail(const char* pWhat) {
    std::fprintf(stderr, "detour peer: %s\n", pWhat);
    std::abort();
}

} // namespace

struct DetourPeer::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::vector<Soldier> soldiers;
    std::vector<int> ids;
    dtQueryFilter filter;

    // Frees the crowd and the query before the mesh they point to; the library's free functions
    // accept null, so a partly built Impl can be destroyed too.
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    void build() {
        // Vertices are given in whole cells: 11.2 / 0.1 is 112 and 22.4 / 0.1 is 224. Adding 0.5
        // rounds, since a float quotient just under 112 would otherwise truncate to 111.
        const unsigned short w = static_cast<unsigned short>((MAX_X - MIN_X) / CS + 0.5f);
        const unsigned short h = static_cast<unsigned short>((MAX_Z - MIN_Z) / CS + 0.5f);
        // Corners in the order the mesh builder writes them (clockwise seen from above).
        const unsigned short verts[] = {0, 0, 0, 0, 0, h, w, 0, h, w, 0, 0};
        // The first NVP entries are vertex indices and the last NVP the neighbour across each
        // edge. The 0xffff fill marks unused vertex slots and edges with no neighbour, so only the
        // four corners are written.
        unsigned short polys[2 * NVP];
        std::memset(polys, 0xff, sizeof polys);
        polys[0] = 0;
        polys[1] = 1;
        polys[2] = 2;
        polys[3] = 3;
        // The default query filter accepts a polygon only if it has some flag set; with 0 here
        // findNearestPoly() would find nothing.
        const unsigned short flags[] = {1};
        const unsigned char areas[] = {0};
        dtNavMeshCreateParams p;
        // Zeroed fields tell the builder there is no detail mesh and there are no off-mesh
        // connections.
        std::memset(&p, 0, sizeof p);
        p.verts = verts;
        p.vertCount = 4;
        p.polys = polys;
        p.polyFlags = flags;
        p.polyAreas = areas;
        p.polyCount = 1;
        p.nvp = NVP;
        p.bmin[0] = MIN_X;
        p.bmin[1] = 0.0f;
        p.bmin[2] = MIN_Z;
        p.bmax[0] = MAX_X;
        p.bmax[1] = 1.0f;
        p.bmax[2] = MAX_Z;
        p.walkableHeight = HEIGHT;
        p.walkableRadius = RADIUS;
        p.walkableClimb = 0.3f;
        p.cs = CS;
        p.ch = CH;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) fail("mesh data");
        mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA hands data to the mesh, which frees it with the tile, so it must not
        // be freed here.
        if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) fail("mesh init");
        query = dtAllocNavMeshQuery();
        if (dtStatusFailed(query->init(mesh, 2048))) fail("query init");
    }

    void makeCrowd(const Setting& pSetting) {
        crowd = dtAllocCrowd();
        if (!crowd->init(static_cast<int>(soldiers.size()), RADIUS, mesh)) fail("crowd init");
        // The avoidance qualities of the library's demo, cheapest first.
        dtObstacleAvoidanceParams ap;
        // Starts from the library's defaults, so that the fields not set in the loop keep valid
        // values. Each level is stored under its own index, which obstacleAvoidanceType then
        // selects per agent.
        std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof ap);
        for (int i = 0; i < AVOIDANCE_LEVELS; ++i) {
            ap.velBias = 0.5f;
            ap.adaptiveDivs = LEVELS[i][0];
            ap.adaptiveRings = LEVELS[i][1];
            ap.adaptiveDepth = LEVELS[i][2];
            crowd->setObstacleAvoidanceParams(i, &ap);
        }
        for (const Soldier& s : soldiers) {
            dtCrowdAgentParams ap2;
            std::memset(&ap2, 0, sizeof ap2);
            ap2.radius = RADIUS;
            ap2.height = HEIGHT;
            ap2.maxAcceleration = ACCELERATION;
            ap2.maxSpeed = s.speed;
            ap2.collisionQueryRange = NEIGHBOUR_RANGE;
            ap2.pathOptimizationRange = RADIUS * 30.0f;
            ap2.separationWeight = pSetting.separationWeight;
            // Straight paths over one polygon, as ours: no corridor optimisation or turn anticipation.
            ap2.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap2.obstacleAvoidanceType = static_cast<unsigned char>(pSetting.avoidance);
            const float pos[3] = {s.start.x, 0.0f, s.start.z};
            // The crowd was sized to exactly this many soldiers, so each finds a free slot; a
            // negative id means none was left.
            const int id = crowd->addAgent(pos, &ap2);
            if (id < 0) fail("add agent");
            ids.push_back(id);
        }
    }

    void target(bool pOut) {
        const float ext[3] = {1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < soldiers.size(); ++i) {
            const eng::Vec3 g = pOut ? soldiers[i].goal : soldiers[i].start;
            const float pos[3] = {g.x, 0.0f, g.z};
            dtPolyRef ref = 0;
            float nearest[3];
            // The search can succeed and still find no polygon within the extents, which leaves
            // ref at 0, so both results are checked.
            if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, nearest)) || ref == 0)
                fail("target off the mesh");
            // This only records the request; the crowd acts on it in its following updates.
            crowd->requestMoveTarget(ids[i], ref, nearest);
        }
    }
};

DetourPeer::DetourPeer(const std::vector<Soldier>& pSoldiers, const Setting& pSetting)
    : mImpl(std::make_unique<Impl>()) {
    mImpl->soldiers = pSoldiers;
    mImpl->build();
    mImpl->makeCrowd(pSetting);
}

// Defined here, where Impl is complete, because the owning pointer needs the full type to delete
// it.
DetourPeer::~DetourPeer() = default;

void DetourPeer::target(bool pOut) {
    mImpl->target(pOut);
}

void DetourPeer::step(float pDt) {
    // The null argument means no debug information is collected during the update.
    mImpl->crowd->update(pDt, nullptr);
}

eng::Vec3 DetourPeer::position(int pIndex) const {
    const dtCrowdAgent* a = mImpl->crowd->getAgent(mImpl->ids[static_cast<size_t>(pIndex)]);
    return {a->npos[0], a->npos[1], a->npos[2]};
}

} // namespace navbench
