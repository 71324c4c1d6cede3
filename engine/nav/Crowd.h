// The navigation crowd: every agent's state in flat arrays, stepped together once per fixed step.
// An agent moves in a straight line to its destination on a NavField (the battlefield is flat and open),
// accelerating up to its speed, turning its facing at its angular speed and braking to rest inside its
// stopping distance. Neighbours come from a uniform grid over the field; each agent steers around the
// ones it would hit within a short horizon (passing on its right when head-on), and a few rounds of
// pairwise separation keep bodies from overlapping.
// Cost: O(agents * neighbours) per step, about 0.145 ms (0.87% of a 60 Hz frame) at 450 agents in a
// battle clash (bench/nav, best of alternating runs), no heap allocation once the agent count has been
// reached. Avoidance and separation take four neighbours at once (SSE2, with a plain path that gives
// the same bits; the build option VT_CROWD_PLAIN selects the plain one).
// Deterministic: agents are processed in slot order and every sum runs in a fixed order.
// Not here: path finding around obstacles, off-field links, heights (positions lie on y = 0).
#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavField.h"

#include <cstdint>
#include <limits>
#include <vector>

// The path the crowd steps on: SSE2 where the target has it, unless the build asks for the plain one.
// The class lives in an inline namespace named after the path, so that a build of the other path can be
// linked beside it (the test that both give the same trace does so).
#if !defined(VT_CROWD_SSE2)
#if defined(__SSE2__) && !defined(VT_CROWD_PLAIN)
#define VT_CROWD_SSE2 1
#else
#define VT_CROWD_SSE2 0
#endif
#endif
#if VT_CROWD_SSE2
#define VT_CROWD_PATH sse2
#else
#define VT_CROWD_PATH plain
#endif

namespace eng::nav {

// Handle of one agent; stale once the agent is removed (its slot may be reused with a new generation).
struct AgentId {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;
    constexpr bool operator==(const AgentId&) const = default;
};

// Per-agent settings. Negative values are taken as 0.
struct AgentParams {
    float speed = 3.5f;            // top speed, units/s
    float acceleration = 8.0f;     // units/s^2, for speeding up, braking and steering
    float angularSpeed = 120.0f;   // facing turn rate, degrees/s
    float stoppingDistance = 0.0f; // the agent comes to rest within this distance of its destination
    float radius = 0.5f;           // body radius for avoidance and separation
    float height = 2.0f;           // carried for callers; the flat field ignores it
};

// Crowd-wide tuning. The defaults suit soldiers of radius 0.2 to 0.5 at walking speeds.
struct CrowdConfig {
    float cellSize = 0.5f;         // neighbour grid cell edge
    float neighbourRadius = 1.0f;  // centre distance up to which another agent is considered
    int maxNeighbours = 6;         // nearest neighbours kept per agent (at most 64)
    float avoidanceHorizon = 1.0f; // seconds ahead that a predicted collision is steered around
    float avoidanceGain = 1.0f;    // strength of that steering, in units of the agent's speed
    int separationIterations = 4;  // rounds of pairwise overlap removal per step
};

inline namespace VT_CROWD_PATH {

class Crowd {
public:
    // The field must outlive the crowd.
    explicit Crowd(const NavField& pField, CrowdConfig pConfig = {});
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Pre-sizes every array so that adding up to pCount agents and stepping them allocates nothing.
    void reserve(size_t pCount);
    // A new enabled agent at the field point nearest pPosition, without a path.
    [[nodiscard]] AgentId addAgent(Vec3 pPosition, const AgentParams& pParams = {});
    void removeAgent(AgentId pId);
    [[nodiscard]] bool contains(AgentId pId) const;
    [[nodiscard]] size_t agentCount() const { return mLiveCount; }
    [[nodiscard]] const NavField& field() const { return mField; }

    // Advances every enabled agent by pDt seconds (the fixed step, 0.02 s). pDt <= 0 does nothing.
    void step(float pDt);

    // Every accessor below asserts a live id; a stale id reads defaults and writes nothing.
    [[nodiscard]] const AgentParams& params(AgentId pId) const;
    void setParams(AgentId pId, const AgentParams& pParams);

    // Sets a straight path to the field point nearest pTarget. False (nothing changes) when the agent
    // is disabled or pTarget is NaN.
    bool setDestination(AgentId pId, Vec3 pTarget);
    void resetPath(AgentId pId);
    [[nodiscard]] bool hasPath(AgentId pId) const;
    [[nodiscard]] Vec3 destination(AgentId pId) const;
    // Straight-line distance from nextPosition to the destination; 0 without a path.
    [[nodiscard]] float remainingDistance(AgentId pId) const;

    // A stopped agent brakes to rest and keeps its path.
    void setStopped(AgentId pId, bool pStopped);
    [[nodiscard]] bool isStopped(AgentId pId) const;

    // Velocity in units/s; a written velocity is where the next step's steering starts from.
    [[nodiscard]] Vec3 velocity(AgentId pId) const;
    void setVelocity(AgentId pId, Vec3 pVelocity);

    // position is what the owner's transform shows; nextPosition is the simulated position. With
    // updatePosition on they are the same after every step; off, only nextPosition moves.
    [[nodiscard]] Vec3 position(AgentId pId) const;
    [[nodiscard]] Vec3 nextPosition(AgentId pId) const;
    // The owner moved: with updatePosition on the agent follows (onto the field), off it only records it.
    void setPosition(AgentId pId, Vec3 pPosition);
    // Moves the simulated position (onto the field); velocity and path are kept.
    void setNextPosition(AgentId pId, Vec3 pPosition);
    [[nodiscard]] bool updatePosition(AgentId pId) const;
    // Turning it on moves position to nextPosition.
    void setUpdatePosition(AgentId pId, bool pUpdate);
    // Teleports both positions to the field point nearest pPosition and zeroes the velocity; the path
    // is kept. False when pPosition lay off the field (the agent then stands at the nearest field point)
    // or is NaN (the agent does not move).
    bool warp(AgentId pId, Vec3 pPosition);

    // A disabled agent is neither stepped nor avoided. Enabling resets path, stop flag and velocity and
    // brings nextPosition to position (onto the field).
    [[nodiscard]] bool enabled(AgentId pId) const;
    void setEnabled(AgentId pId, bool pEnabled);

    // Facing about y in degrees, 0 along +z, 90 along +x; it turns toward the velocity at angularSpeed.
    [[nodiscard]] float heading(AgentId pId) const;
    void setHeading(AgentId pId, float pDegrees);
    [[nodiscard]] Vec3 forward(AgentId pId) const;

private:
    struct Agent {
        AgentParams params;
        Vec2 position;     // owner's position (x, z)
        Vec2 nextPosition; // simulated position
        Vec2 velocity;
        Vec2 destination;
        float heading = 0;
        uint32_t generation = 0;
        bool live = false;
        bool enabled = false;
        bool hasPath = false;
        bool stopped = false;
        bool updatePosition = true;
    };

    // What one agent's avoidance reads besides its neighbours, and what it gives back.
    struct AvoidFrame {
        Vec2 self, pref; // position at step start, preferred velocity
        float selfRadius = 0, speed = 0;
        float horizon = 1, invHorizon = 1, dt = 0;
    };
    struct Avoidance {
        Vec2 sideways;      // steering across the predicted contacts, before the gain
        float earliest = 0; // first predicted contact, the horizon when none
    };

    [[nodiscard]] Agent* find(AgentId pId);
    [[nodiscard]] const Agent* find(AgentId pId) const;
    [[nodiscard]] Vec2 onField(Vec2 pPoint) const { return mField.nearest(pPoint); }
    [[nodiscard]] Vec2 preferredVelocity(const Agent& pAgent, float pDt) const;

    void buildGrid();
    void findNeighbours();
    void steer(float pDt);
    [[nodiscard]] Avoidance avoid(const AvoidFrame& pFrame, const uint32_t* pIds, size_t pCount) const;
    void separate();
    void finish(float pDt);

    const NavField& mField;
    CrowdConfig mConfig;
    std::vector<Agent> mAgents;
    std::vector<uint32_t> mFreeSlots; // reused last-freed first
    size_t mLiveCount = 0;

    // Scratch of one step, indexed by position in mActive. Kept between steps so that they do not allocate.
    std::vector<uint32_t> mActive; // slots of enabled agents, ascending
    std::vector<Vec2> mStart;      // nextPosition at step start
    std::vector<Vec2> mNext;       // nextPosition being computed
    std::vector<Vec2> mVelocity;   // velocity at step start
    std::vector<float> mRadius;
    std::vector<Vec2> mSteered;        // velocity chosen this step
    std::vector<uint8_t> mHasGoal;     // moving toward a destination this step
    std::vector<Vec2> mShift;          // separation displacement of one round
    std::vector<uint32_t> mNeighbours; // maxNeighbours entries per active agent (active indices)
    std::vector<uint8_t> mNeighbourCount;
    std::vector<uint32_t> mCellStart; // grid: counting-sort offsets, one more than cells
    std::vector<uint32_t> mCellItems; // active indices sorted by cell, ascending within a cell
    std::vector<Vec2> mCellPos;       // their positions, so that a cell's scan reads one run
    std::vector<uint32_t> mCellOf;    // cell of each active agent
    FieldRect mGridBounds;
    int mGridW = 1, mGridH = 1;
};

} // namespace VT_CROWD_PATH

} // namespace eng::nav
