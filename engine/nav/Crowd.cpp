#include "engine/nav/Crowd.h"

#include "engine/nav/internal/Nearest.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#if VT_CROWD_SSE2
#include <emmintrin.h>
#endif

namespace eng::nav {

namespace {

// An agent this close to its braking point counts as arrived.
constexpr float ARRIVE_EPS = 1e-3f;
// Agents aim to stop this far inside their stopping distance, so that they rest inside it.
constexpr float STOP_INSET = 0.01f;
// Braking plans with this share of the acceleration, so that a fixed step never needs more than it has.
constexpr float BRAKE_SHARE = 0.8f;
// Below this speed the facing is left alone (no spinning on the spot from tiny pushes).
constexpr float TURN_MIN_SPEED = 0.05f;
// A predicted contact whose sideways offset is below this share of the summed radii counts as head-on.
constexpr float HEAD_ON_SHARE = 0.1f;
// Agents slow down for contacts predicted within this share of the avoidance horizon...
constexpr float BRAKE_HORIZON_SHARE = 1.0f;
// ...but keep at least this share of their pace.
constexpr float MIN_PACE = 0.6f;
// Share of an overlap each of the two agents takes back per separation round.
constexpr float SEPARATION_SHARE = 0.45f;

// Candidates gathered per agent before the nearest are kept; a crowd denser than this around one agent
// (64 within the neighbour radius) is beyond anything a battle makes.
constexpr size_t MAX_GATHER = 64;

const AgentParams DEFAULT_PARAMS{};

Vec2 flat(Vec3 pV) {
    return {pV.x, pV.z};
}
Vec3 lift(Vec2 pV) {
    return {pV.x, 0.0f, pV.y};
}
bool isNan(Vec3 pV) {
    return std::isnan(pV.x) || std::isnan(pV.y) || std::isnan(pV.z);
}

float wrapDegrees(float pDeg) {
    float d = std::fmod(pDeg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The same for an angle already within one turn of that range, without the division.
float wrapNear(float pDeg) {
    if (pDeg > 180.0f) return pDeg - 360.0f;
    if (pDeg <= -180.0f) return pDeg + 360.0f;
    return pDeg;
}

AgentParams sanitized(AgentParams pParams) {
    auto nonNegative = [](float& pV) {
        if (!(pV >= 0.0f)) pV = 0.0f; // also catches NaN
    };
    nonNegative(pParams.speed);
    nonNegative(pParams.acceleration);
    nonNegative(pParams.angularSpeed);
    nonNegative(pParams.stoppingDistance);
    nonNegative(pParams.radius);
    nonNegative(pParams.height);
    return pParams;
}

// One separation round's displacement of agent pK away from the listed neighbours it overlaps. The
// full list every time (its padding names pK itself, which drops out), summed in four partial sums by
// place modulo four and added up as (0 + 1) + (2 + 3), the same bits on both paths.
Vec2 separation(const Vec2* pNext, const float* pRadius, uint32_t pK, const uint32_t* pIds, size_t pCount) {
    const Vec2 self = pNext[pK];
    const float selfR = pRadius[pK];
#if VT_CROWD_SSE2
    const __m128 zero = _mm_setzero_ps();
    const __m128 selfX = _mm_set1_ps(self.x), selfY = _mm_set1_ps(self.y);
    const __m128 selfRv = _mm_set1_ps(selfR);
    const __m128 share = _mm_set1_ps(SEPARATION_SHARE), tiny = _mm_set1_ps(1e-6f);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128i selfId = _mm_set1_epi32(static_cast<int>(pK));
    __m128 sumX = zero, sumY = zero;
    for (size_t e = 0; e < pCount; e += 4) {
        // Lanes past the list's end name pK itself.
        const size_t left = pCount - e;
        const uint32_t j0 = pIds[e], j1 = left > 1 ? pIds[e + 1] : pK, j2 = left > 2 ? pIds[e + 2] : pK,
                       j3 = left > 3 ? pIds[e + 3] : pK;
        const __m128 n01 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(pNext + j0)),
                                        reinterpret_cast<const __m64*>(pNext + j1));
        const __m128 n23 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(pNext + j2)),
                                        reinterpret_cast<const __m64*>(pNext + j3));
        const __m128 px = _mm_sub_ps(selfX, _mm_shuffle_ps(n01, n23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128 py = _mm_sub_ps(selfY, _mm_shuffle_ps(n01, n23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128 rr = _mm_add_ps(selfRv, _mm_set_ps(pRadius[j3], pRadius[j2], pRadius[j1], pRadius[j0]));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py));
        const __m128i ids = _mm_set_epi32(static_cast<int>(j3), static_cast<int>(j2), static_cast<int>(j1),
                                          static_cast<int>(j0));
        const __m128 other = _mm_castsi128_ps(_mm_cmpeq_epi32(ids, selfId));
        const __m128 overlap = _mm_andnot_ps(other, _mm_cmplt_ps(d2, _mm_mul_ps(rr, rr)));
        if (_mm_movemask_ps(overlap) == 0) continue;
        const __m128 d = _mm_sqrt_ps(d2);
        const __m128 amount = _mm_mul_ps(_mm_sub_ps(rr, d), share);
        const __m128 apart = _mm_cmpgt_ps(d, tiny);
        const __m128 along = _mm_div_ps(amount, d);
        // Coincident centres part along x, the lower slot to the left, so the pair splits.
        const __m128 lower = _mm_castsi128_ps(_mm_cmpgt_epi32(ids, selfId));
        const __m128 split = _mm_xor_ps(amount, _mm_and_ps(lower, signBit));
        const __m128 dx = _mm_or_ps(_mm_and_ps(apart, _mm_mul_ps(px, along)), _mm_andnot_ps(apart, split));
        const __m128 dy = _mm_and_ps(apart, _mm_mul_ps(py, along));
        sumX = _mm_add_ps(sumX, _mm_and_ps(overlap, dx));
        sumY = _mm_add_ps(sumY, _mm_and_ps(overlap, dy));
    }
    alignas(16) float lx[4], ly[4];
    _mm_store_ps(lx, sumX);
    _mm_store_ps(ly, sumY);
#else
    float lx[4] = {}, ly[4] = {};
    for (size_t e = 0; e < pCount; ++e) {
        const uint32_t j = pIds[e];
        const Vec2 p = self - pNext[j];
        const float rr = selfR + pRadius[j];
        const float d2 = p.sqrLength();
        if (!(d2 < rr * rr) || j == pK) continue;
        const float d = std::sqrt(d2);
        const float amount = (rr - d) * SEPARATION_SHARE;
        if (d > 1e-6f) {
            const float along = amount / d;
            lx[e % 4] += p.x * along;
            ly[e % 4] += p.y * along;
        } else {
            // Coincident centres part along x, the lower slot to the left, so the pair splits.
            lx[e % 4] += pK < j ? -amount : amount;
        }
    }
#endif
    return {(lx[0] + lx[1]) + (lx[2] + lx[3]), (ly[0] + ly[1]) + (ly[2] + ly[3])};
}

} // namespace

Crowd::Crowd(const NavField& pField, CrowdConfig pConfig) : mField(pField), mConfig(pConfig) {
    mConfig.cellSize = std::max(mConfig.cellSize, 0.05f);
    mConfig.neighbourRadius = std::max(mConfig.neighbourRadius, 0.0f);
    mConfig.maxNeighbours = std::clamp(mConfig.maxNeighbours, 0, static_cast<int>(MAX_GATHER));
    mConfig.avoidanceHorizon = std::max(mConfig.avoidanceHorizon, 1e-3f);
    mConfig.separationIterations = std::max(mConfig.separationIterations, 0);
    mGridBounds = mField.bounds();
    const float w = mGridBounds.maxX - mGridBounds.minX;
    const float h = mGridBounds.maxZ - mGridBounds.minZ;
    // Agents always stand on the field, so a grid over its bounds holds every one of them.
    mGridW = std::max(1, static_cast<int>(std::ceil(w / mConfig.cellSize)));
    mGridH = std::max(1, static_cast<int>(std::ceil(h / mConfig.cellSize)));
    mCellStart.assign(static_cast<size_t>(mGridW) * mGridH + 1, 0);
}

void Crowd::reserve(size_t pCount) {
    mAgents.reserve(pCount);
    mFreeSlots.reserve(pCount);
    mActive.reserve(pCount);
    mStart.reserve(pCount);
    mNext.reserve(pCount);
    mVelocity.reserve(pCount);
    mRadius.reserve(pCount);
    mSteered.reserve(pCount);
    mHasGoal.reserve(pCount);
    mShift.reserve(pCount);
    mNeighbours.reserve(pCount * static_cast<size_t>(mConfig.maxNeighbours));
    mNeighbourCount.reserve(pCount);
    mCellItems.reserve(pCount);
    mCellPos.reserve(pCount);
    mCellOf.reserve(pCount);
}

AgentId Crowd::addAgent(Vec3 pPosition, const AgentParams& pParams) {
    uint32_t slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(mAgents.size());
        mAgents.emplace_back();
    }
    Agent& a = mAgents[slot];
    const uint32_t generation = a.generation + 1;
    a = Agent{};
    a.generation = generation;
    a.live = true;
    a.enabled = true;
    a.params = sanitized(pParams);
    a.position = a.nextPosition = onField(flat(pPosition));
    a.destination = a.position;
    ++mLiveCount;
    return {slot, generation};
}

void Crowd::removeAgent(AgentId pId) {
    Agent* a = find(pId);
    if (a == nullptr) return;
    a->live = false;
    a->enabled = false;
    mFreeSlots.push_back(pId.index);
    --mLiveCount;
}

bool Crowd::contains(AgentId pId) const {
    return find(pId) != nullptr;
}

Crowd::Agent* Crowd::find(AgentId pId) {
    return const_cast<Agent*>(static_cast<const Crowd*>(this)->find(pId));
}

const Crowd::Agent* Crowd::find(AgentId pId) const {
    if (pId.index >= mAgents.size()) return nullptr;
    const Agent& a = mAgents[pId.index];
    return a.live && a.generation == pId.generation ? &a : nullptr;
}

const AgentParams& Crowd::params(AgentId pId) const {
    const Agent* a = find(pId);
    assert(a != nullptr);
    return a != nullptr ? a->params : DEFAULT_PARAMS;
}

void Crowd::setParams(AgentId pId, const AgentParams& pParams) {
    if (Agent* a = find(pId)) a->params = sanitized(pParams);
}

bool Crowd::setDestination(AgentId pId, Vec3 pTarget) {
    Agent* a = find(pId);
    if (a == nullptr || !a->enabled || isNan(pTarget)) return false;
    a->destination = onField(flat(pTarget));
    a->hasPath = true;
    return true;
}

void Crowd::resetPath(AgentId pId) {
    if (Agent* a = find(pId)) a->hasPath = false;
}

bool Crowd::hasPath(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr && a->hasPath;
}

Vec3 Crowd::destination(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr ? lift(a->destination) : Vec3{};
}

float Crowd::remainingDistance(AgentId pId) const {
    const Agent* a = find(pId);
    if (a == nullptr || !a->hasPath) return 0.0f;
    return (a->destination - a->nextPosition).length();
}

void Crowd::setStopped(AgentId pId, bool pStopped) {
    if (Agent* a = find(pId)) a->stopped = pStopped;
}

bool Crowd::isStopped(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr && a->stopped;
}

Vec3 Crowd::velocity(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr ? lift(a->velocity) : Vec3{};
}

void Crowd::setVelocity(AgentId pId, Vec3 pVelocity) {
    Agent* a = find(pId);
    if (a != nullptr && !isNan(pVelocity)) a->velocity = flat(pVelocity);
}

Vec3 Crowd::position(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr ? lift(a->position) : Vec3{};
}

Vec3 Crowd::nextPosition(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr ? lift(a->nextPosition) : Vec3{};
}

void Crowd::setPosition(AgentId pId, Vec3 pPosition) {
    Agent* a = find(pId);
    if (a == nullptr || isNan(pPosition)) return;
    if (a->updatePosition) {
        a->nextPosition = onField(flat(pPosition));
        a->position = a->nextPosition;
    } else {
        a->position = flat(pPosition);
    }
}

void Crowd::setNextPosition(AgentId pId, Vec3 pPosition) {
    Agent* a = find(pId);
    if (a == nullptr || isNan(pPosition)) return;
    a->nextPosition = onField(flat(pPosition));
    if (a->updatePosition) a->position = a->nextPosition;
}

bool Crowd::updatePosition(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr && a->updatePosition;
}

void Crowd::setUpdatePosition(AgentId pId, bool pUpdate) {
    Agent* a = find(pId);
    if (a == nullptr) return;
    if (pUpdate && !a->updatePosition) a->position = a->nextPosition;
    a->updatePosition = pUpdate;
}

bool Crowd::warp(AgentId pId, Vec3 pPosition) {
    Agent* a = find(pId);
    if (a == nullptr || isNan(pPosition)) return false;
    const Vec2 p = flat(pPosition);
    a->nextPosition = a->position = onField(p);
    a->velocity = {};
    return mField.contains(p);
}

bool Crowd::enabled(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr && a->enabled;
}

void Crowd::setEnabled(AgentId pId, bool pEnabled) {
    Agent* a = find(pId);
    if (a == nullptr || a->enabled == pEnabled) return;
    a->enabled = pEnabled;
    if (pEnabled) {
        a->hasPath = false;
        a->stopped = false;
        a->velocity = {};
        a->position = a->nextPosition = onField(a->position);
    }
}

float Crowd::heading(AgentId pId) const {
    const Agent* a = find(pId);
    return a != nullptr ? a->heading : 0.0f;
}

void Crowd::setHeading(AgentId pId, float pDegrees) {
    Agent* a = find(pId);
    if (a != nullptr && !std::isnan(pDegrees)) a->heading = wrapDegrees(pDegrees);
}

Vec3 Crowd::forward(AgentId pId) const {
    const float h = heading(pId) * DEG2RAD;
    return {std::sin(h), 0.0f, std::cos(h)};
}

// ---------------------------------------------------------------------------------------------------
// Stepping

Vec2 Crowd::preferredVelocity(const Agent& pAgent, float pDt) const {
    if (!pAgent.hasPath || pAgent.stopped) return {};
    const Vec2 to = pAgent.destination - pAgent.nextPosition;
    const float dist = to.length();
    const float brakePoint = std::max(pAgent.params.stoppingDistance - STOP_INSET, 0.0f);
    const float toBrake = dist - brakePoint;
    if (toBrake <= ARRIVE_EPS) return {};
    // Top speed, capped so that full braking still ends at the brake point, and so that one step
    // never carries the agent past it.
    const float s =
        std::min({pAgent.params.speed, std::sqrt(2.0f * BRAKE_SHARE * pAgent.params.acceleration * toBrake),
                  toBrake / pDt});
    return to * (s / dist);
}

void Crowd::step(float pDt) {
    if (!(pDt > 0.0f)) return;
    mActive.clear();
    for (uint32_t i = 0; i < mAgents.size(); ++i)
        if (mAgents[i].live && mAgents[i].enabled) mActive.push_back(i);
    const size_t n = mActive.size();
    mStart.resize(n);
    mNext.resize(n);
    mVelocity.resize(n);
    mRadius.resize(n);
    mSteered.resize(n);
    mHasGoal.resize(n);
    mShift.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Agent& a = mAgents[mActive[k]];
        mStart[k] = a.nextPosition;
        mVelocity[k] = a.velocity;
        mRadius[k] = a.params.radius;
    }
    buildGrid();
    findNeighbours();
    steer(pDt);
    separate();
    finish(pDt);
}

void Crowd::buildGrid() {
    const size_t n = mActive.size();
    mCellOf.resize(n);
    mCellItems.resize(n);
    mCellPos.resize(n);
    std::fill(mCellStart.begin(), mCellStart.end(), 0u);
    const float inv = 1.0f / mConfig.cellSize;
    for (size_t k = 0; k < n; ++k) {
        const int cx = std::clamp(static_cast<int>((mStart[k].x - mGridBounds.minX) * inv), 0, mGridW - 1);
        const int cz = std::clamp(static_cast<int>((mStart[k].y - mGridBounds.minZ) * inv), 0, mGridH - 1);
        const uint32_t c = static_cast<uint32_t>(cz * mGridW + cx);
        mCellOf[k] = c;
        ++mCellStart[c + 1];
    }
    for (size_t c = 1; c < mCellStart.size(); ++c)
        mCellStart[c] += mCellStart[c - 1];
    // Filling in ascending order keeps each cell's list ascending; the starts shift by one cell on the way.
    for (size_t k = 0; k < n; ++k) {
        const uint32_t e = mCellStart[mCellOf[k]]++;
        mCellItems[e] = static_cast<uint32_t>(k);
        mCellPos[e] = mStart[k];
    }
    for (size_t c = mCellStart.size() - 1; c > 0; --c)
        mCellStart[c] = mCellStart[c - 1];
    mCellStart[0] = 0;
}

void Crowd::findNeighbours() {
    const size_t n = mActive.size();
    const size_t maxN = static_cast<size_t>(mConfig.maxNeighbours);
    mNeighbours.resize(n * maxN);
    mNeighbourCount.resize(n);
    const float r = mConfig.neighbourRadius;
    const float r2 = r * r;
    const float inv = 1.0f / mConfig.cellSize;
    // Locals, so that the stores into the lists below cannot be taken to alias the grid.
    const uint32_t* cellStart = mCellStart.data();
    const uint32_t* cellItems = mCellItems.data();
    const Vec2* cellPos = mCellPos.data();
    const int gridW = mGridW, gridH = mGridH;
    const float minX = mGridBounds.minX, minZ = mGridBounds.minZ;
    // A candidate is one key: the bits of its squared distance (non-negative, so they order like the
    // float) above its index, so that "nearer, then lower index" is one unsigned comparison.
    uint64_t found[MAX_GATHER];
    uint64_t best[MAX_GATHER];
    for (size_t k = 0; k < n; ++k) {
        const Vec2 p = mStart[k];
        const int x0 = std::clamp(static_cast<int>((p.x - r - minX) * inv), 0, gridW - 1);
        const int x1 = std::clamp(static_cast<int>((p.x + r - minX) * inv), 0, gridW - 1);
        const int z0 = std::clamp(static_cast<int>((p.y - r - minZ) * inv), 0, gridH - 1);
        const int z1 = std::clamp(static_cast<int>((p.y + r - minZ) * inv), 0, gridH - 1);
        // Gather everything in range without branching on the distance (the test is unpredictable in
        // a crowd); a cell row is one run of the sorted arrays.
        size_t count = 0;
        for (int cz = z0; cz <= z1 && count < MAX_GATHER; ++cz) {
            const uint32_t rowBegin = cellStart[static_cast<uint32_t>(cz * gridW + x0)];
            const uint32_t rowEnd = cellStart[static_cast<uint32_t>(cz * gridW + x1) + 1];
            for (uint32_t e = rowBegin; e < rowEnd && count < MAX_GATHER; ++e) {
                const float d2 = (cellPos[e] - p).sqrLength();
                found[count] = static_cast<uint64_t>(std::bit_cast<uint32_t>(d2)) << 32 | cellItems[e];
                count += (d2 < r2) & (cellItems[e] != k);
            }
        }
        // Few enough: all of them, in the order found. Otherwise the nearest maxN, nearest first, ties
        // to the lower index, so the choice depends on slot order only.
        uint32_t* ids = mNeighbours.data() + k * maxN;
        const size_t keep = std::min(count, maxN);
        const uint64_t* chosen = found;
        if (count > maxN) {
            detail::keepSmallest(found, count, maxN, best);
            chosen = best;
        }
        for (size_t m = 0; m < keep; ++m)
            ids[m] = static_cast<uint32_t>(chosen[m]);
        // The rest of the list names the agent itself, which separation skips; its passes then run a
        // fixed count, which the branch predictor follows.
        for (size_t m = keep; m < maxN; ++m)
            ids[m] = static_cast<uint32_t>(k);
        mNeighbourCount[k] = static_cast<uint8_t>(keep);
    }
}

void Crowd::steer(float pDt) {
    const size_t n = mActive.size();
    const size_t maxN = static_cast<size_t>(mConfig.maxNeighbours);
    AvoidFrame frame;
    frame.horizon = mConfig.avoidanceHorizon;
    frame.invHorizon = 1.0f / frame.horizon;
    frame.dt = pDt;
    for (size_t k = 0; k < n; ++k) {
        const Agent& a = mAgents[mActive[k]];
        const Vec2 pref = preferredVelocity(a, pDt);
        const bool goal = pref.sqrLength() > 0.0f;
        mHasGoal[k] = goal ? 1 : 0;
        Vec2 desired = pref;
        // Agents at rest do not dodge: they hold their place and are only pushed apart by separation.
        if (goal && mConfig.avoidanceGain > 0.0f) {
            frame.self = mStart[k];
            frame.selfRadius = mRadius[k];
            frame.pref = pref;
            frame.speed = a.params.speed;
            const Avoidance av = avoid(frame, mNeighbours.data() + k * maxN, mNeighbourCount[k]);
            // Slow down for what lies close ahead, never to a halt: separation settles real contact.
            const float pace =
                std::clamp(av.earliest / (BRAKE_HORIZON_SHARE * frame.horizon), MIN_PACE, 1.0f);
            desired = pref * pace + av.sideways * mConfig.avoidanceGain;
            const float s2 = desired.sqrLength();
            const float top = a.params.speed;
            if (s2 > top * top) desired *= top / std::sqrt(s2);
        }
        Vec2 dv = desired - mVelocity[k];
        const float maxDv = a.params.acceleration * pDt;
        const float dv2 = dv.sqrLength();
        if (dv2 > maxDv * maxDv) dv *= maxDv / std::sqrt(dv2);
        mSteered[k] = mVelocity[k] + dv;
        mNext[k] = mField.nearest(mStart[k] + mSteered[k] * pDt);
    }
}

// The steering of one agent around its neighbours. Each neighbour's push goes to one of four partial
// sums (its place in the list modulo four), added up at the end as (0 + 1) + (2 + 3): the vector path
// works on four neighbours at once and both paths give the same bits.
Crowd::Avoidance Crowd::avoid(const AvoidFrame& pF, const uint32_t* pIds, size_t pCount) const {
    Avoidance out;
    out.earliest = pF.horizon;
#if VT_CROWD_SSE2
    const Vec2* start = mStart.data();
    const Vec2* vel = mVelocity.data();
    const float* radius = mRadius.data();
    const __m128 zero = _mm_setzero_ps();
    const __m128 selfX = _mm_set1_ps(pF.self.x), selfY = _mm_set1_ps(pF.self.y);
    const __m128 selfR = _mm_set1_ps(pF.selfRadius);
    const __m128 prefX = _mm_set1_ps(pF.pref.x), prefY = _mm_set1_ps(pF.pref.y);
    const __m128 speed = _mm_set1_ps(pF.speed);
    const __m128 horizon = _mm_set1_ps(pF.horizon), invHorizon = _mm_set1_ps(pF.invHorizon);
    const __m128 dt = _mm_set1_ps(pF.dt);
    const __m128 tiny = _mm_set1_ps(1e-6f), headOn = _mm_set1_ps(HEAD_ON_SHARE);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    __m128 sumX = zero, sumY = zero, earliest = horizon;
    for (size_t e = 0; e < pCount; e += 4) {
        // Lanes past the list's end repeat its first entry and are masked off.
        const size_t left = pCount - e;
        const uint32_t j0 = pIds[e], j1 = left > 1 ? pIds[e + 1] : j0, j2 = left > 2 ? pIds[e + 2] : j0,
                       j3 = left > 3 ? pIds[e + 3] : j0;
        const __m128 live = _mm_castsi128_ps(_mm_cmplt_epi32(
            _mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(static_cast<int>(std::min<size_t>(left, 4)))));
        const __m128 s01 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(start + j0)),
                                        reinterpret_cast<const __m64*>(start + j1));
        const __m128 s23 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(start + j2)),
                                        reinterpret_cast<const __m64*>(start + j3));
        const __m128 v01 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(vel + j0)),
                                        reinterpret_cast<const __m64*>(vel + j1));
        const __m128 v23 = _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(vel + j2)),
                                        reinterpret_cast<const __m64*>(vel + j3));
        const __m128 px = _mm_sub_ps(_mm_shuffle_ps(s01, s23, _MM_SHUFFLE(2, 0, 2, 0)), selfX);
        const __m128 py = _mm_sub_ps(_mm_shuffle_ps(s01, s23, _MM_SHUFFLE(3, 1, 3, 1)), selfY);
        const __m128 wx = _mm_sub_ps(prefX, _mm_shuffle_ps(v01, v23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128 wy = _mm_sub_ps(prefY, _mm_shuffle_ps(v01, v23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128 rr = _mm_add_ps(selfR, _mm_set_ps(radius[j3], radius[j2], radius[j1], radius[j0]));
        const __m128 rr2 = _mm_mul_ps(rr, rr);
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py));
        const __m128 touching = _mm_cmplt_ps(d2, rr2);

        // Touching: lean away in proportion to the overlap.
        const __m128 d = _mm_sqrt_ps(d2);
        const __m128 leanMask = _mm_and_ps(_mm_and_ps(touching, live), _mm_cmpgt_ps(d, tiny));
        const __m128 lean =
            _mm_and_ps(leanMask, _mm_mul_ps(_mm_div_ps(_mm_sub_ps(rr, d), _mm_mul_ps(rr, d)), speed));
        sumX = _mm_sub_ps(sumX, _mm_mul_ps(px, lean));
        sumY = _mm_sub_ps(sumY, _mm_mul_ps(py, lean));

        // Apart: the predicted contact.
        const __m128 b = _mm_add_ps(_mm_mul_ps(px, wx), _mm_mul_ps(py, wy));
        const __m128 aa = _mm_add_ps(_mm_mul_ps(wx, wx), _mm_mul_ps(wy, wy));
        const __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(aa, _mm_sub_ps(d2, rr2)));
        __m128 hit = _mm_andnot_ps(touching, live);
        hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmpgt_ps(b, zero), _mm_cmpgt_ps(disc, zero)));
        if (_mm_movemask_ps(hit) == 0) continue;
        const __m128 t = _mm_div_ps(_mm_sub_ps(b, _mm_sqrt_ps(disc)), aa);
        hit = _mm_and_ps(hit, _mm_cmplt_ps(t, horizon));
        earliest = _mm_min_ps(earliest, _mm_or_ps(_mm_and_ps(hit, t), _mm_andnot_ps(hit, horizon)));
        const __m128 invW = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(aa));
        const __m128 cx = _mm_mul_ps(wx, invW), cy = _mm_mul_ps(wy, invW);
        const __m128 offset = _mm_sub_ps(_mm_mul_ps(cx, py), _mm_mul_ps(cy, px));
        const __m128 goRight = _mm_or_ps(_mm_cmpgt_ps(offset, zero),
                                         _mm_cmplt_ps(_mm_xor_ps(offset, signBit), _mm_mul_ps(headOn, rr)));
        const __m128 gap = _mm_sub_ps(rr, _mm_andnot_ps(signBit, offset));
        const __m128 rightGap = _mm_sub_ps(rr, offset);
        const __m128 gapUsed = _mm_or_ps(_mm_and_ps(goRight, rightGap), _mm_andnot_ps(goRight, gap));
        const __m128 need = _mm_div_ps(gapUsed, _mm_max_ps(t, dt));
        const __m128 signedNeed =
            _mm_or_ps(_mm_and_ps(goRight, need), _mm_andnot_ps(goRight, _mm_xor_ps(need, signBit)));
        const __m128 push =
            _mm_and_ps(hit, _mm_mul_ps(signedNeed, _mm_mul_ps(_mm_sub_ps(horizon, t), invHorizon)));
        sumX = _mm_add_ps(sumX, _mm_mul_ps(cy, push));
        sumY = _mm_sub_ps(sumY, _mm_mul_ps(cx, push));
    }
    alignas(16) float lx[4], ly[4], le[4];
    _mm_store_ps(lx, sumX);
    _mm_store_ps(ly, sumY);
    _mm_store_ps(le, earliest);
    out.sideways = {(lx[0] + lx[1]) + (lx[2] + lx[3]), (ly[0] + ly[1]) + (ly[2] + ly[3])};
    out.earliest = std::min(std::min(le[0], le[1]), std::min(le[2], le[3]));
#else
    float lx[4] = {}, ly[4] = {};
    for (size_t e = 0; e < pCount; ++e) {
        const uint32_t j = pIds[e];
        const size_t lane = e % 4;
        const Vec2 p = mStart[j] - pF.self;
        const float rr = pF.selfRadius + mRadius[j];
        const float d2 = p.sqrLength();
        if (d2 < rr * rr) {
            // Touching already: lean away in proportion to the overlap; separation does the rest.
            const float d = std::sqrt(d2);
            if (d > 1e-6f) {
                const float lean = (rr - d) / (rr * d) * pF.speed;
                lx[lane] -= p.x * lean;
                ly[lane] -= p.y * lean;
            }
            continue;
        }
        // First contact time t of |p - w t| = rr, with w the closing velocity if this agent walks as
        // it wants and the other keeps going.
        const Vec2 w = pF.pref - mVelocity[j];
        const float b = p.dot(w);
        const float aa = w.sqrLength();
        const float disc = b * b - aa * (d2 - rr * rr);
        if (!(b > 0.0f) || !(disc > 0.0f)) continue;
        const float t = (b - std::sqrt(disc)) / aa;
        if (!(t < pF.horizon)) continue;
        out.earliest = std::min(out.earliest, t);
        // Step aside across the closing line, far enough to pass at rr, in the time left. The other
        // agent sees the same offset from its side and steps the opposite way. Nearly head-on both pass
        // on their right, which also parts them.
        const float invW = 1.0f / std::sqrt(aa);
        const Vec2 closing{w.x * invW, w.y * invW};
        const float offset = closing.x * p.y - closing.y * p.x; // < 0: the other lies to the right
        const bool goRight = offset > 0.0f || -offset < HEAD_ON_SHARE * rr;
        const float need = (goRight ? rr - offset : rr - std::fabs(offset)) / std::max(t, pF.dt);
        const float push = (goRight ? need : -need) * ((pF.horizon - t) * pF.invHorizon);
        lx[lane] += closing.y * push;
        ly[lane] -= closing.x * push;
    }
    out.sideways = {(lx[0] + lx[1]) + (lx[2] + lx[3]), (ly[0] + ly[1]) + (ly[2] + ly[3])};
#endif
    return out;
}

void Crowd::separate() {
    const size_t n = mActive.size();
    const size_t maxN = static_cast<size_t>(mConfig.maxNeighbours);
    for (int it = 0; it < mConfig.separationIterations; ++it) {
        bool any = false;
        for (size_t k = 0; k < n; ++k) {
            const Vec2 shift = separation(mNext.data(), mRadius.data(), static_cast<uint32_t>(k),
                                          mNeighbours.data() + k * maxN, maxN);
            mShift[k] = shift;
            any = any || shift.sqrLength() > 0.0f;
        }
        if (!any) break;
        for (size_t k = 0; k < n; ++k)
            if (mShift[k].sqrLength() > 0.0f) mNext[k] = mField.nearest(mNext[k] + mShift[k]);
    }
}

void Crowd::finish(float pDt) {
    const size_t n = mActive.size();
    for (size_t k = 0; k < n; ++k) {
        Agent& a = mAgents[mActive[k]];
        // A walking agent's velocity is what it really covered, so one held up by a crowd reads slow;
        // an agent at rest keeps its braking velocity and is not set gliding by the shoves it takes.
        Vec2 v = mHasGoal[k] != 0 ? (mNext[k] - mStart[k]) / pDt : mSteered[k];
        const float top = std::max(a.params.speed, mSteered[k].length());
        const float v2 = v.sqrLength();
        if (v2 > top * top) v *= top / std::sqrt(v2);
        a.velocity = v;
        a.nextPosition = mNext[k];
        if (a.updatePosition) a.position = a.nextPosition;
        if (v2 > TURN_MIN_SPEED * TURN_MIN_SPEED) {
            const float target = std::atan2(v.x, v.y) * RAD2DEG;
            const float delta = wrapNear(target - a.heading);
            if (delta != 0.0f) {
                const float maxTurn = a.params.angularSpeed * pDt;
                a.heading = wrapNear(a.heading + std::clamp(delta, -maxTurn, maxTurn));
            }
        }
    }
}

} // namespace eng::nav
