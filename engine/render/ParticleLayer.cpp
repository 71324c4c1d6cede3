/*
 * Turns the enabled emitters and trails into one list of sprite instances. prepare() ages and
 * moves the living particles, then spawns new ones from the recipe table, records the trail points
 * and ends with gather(), which rebuilds the batch; draw() only submits that batch for a view.
 * Spawning after the step leaves newborn particles at age 0, so even one that lives shorter than a
 * frame enters the batch once. Emitters and trails hold their own flow and ring state between
 * frames, while particles are copies with no link back to their emitter.
 */
#include "engine/render/ParticleLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FieldLayers.h"
#include "engine/render/FieldRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::render {

namespace {
// Handed unchanged to the batch as the sprite's shape; 3 is not used here.
enum SpriteShape : uint8_t { BALL = 0, FLASH = 1, RING = 2, STREAK = 4, PLUS = 5 };
constexpr float MAX_STEP = 0.1f; // seconds: a long stall does not fling particles away
} // namespace

// One kind of particle an effect spawns: count at once when the emitter is enabled, and rate a second
// while it stays enabled.
struct ParticleLayer::Recipe {
    // The table below fills these fields by position, so moving one or inserting one in the middle
    // shifts the values of the recipes. A row left at these defaults has neither count nor rate
    // and spawns nothing.
    uint8_t shape = BALL;
    bool additive = false;
    // Removes the vertical spread at spawning and is passed on with the sprite.
    bool flat = false;
    int count = 0;
    float rate = 0;
    // Bounds of a random lifetime in seconds, unlike the pairs of sizes and colours, which are
    // start and end values.
    float life0 = 1, life1 = 1;
    float size0 = 1, size1 = 1; // diameter at birth and at death
    float radius = 0;           // spawn spread around the emitter
    // The upper bound: a particle gets between half and all of it.
    float speed = 0;            // random direction
    float forward = 0;          // along the emitter's forward
    float rise = 0;             // upwards
    // Also switches on the stop at the ground, which particles with 0 here skip.
    float gravity = 0;
    Color color0, color1;
};

namespace {
// Count has to stay the last enumerator, because it sizes the table.
constexpr int EFFECTS = static_cast<int>(ParticleEffect::Count);
constexpr int ROWS = 3;
} // namespace

// The recipes of every effect, up to ROWS kinds of particle each.
static const std::array<std::array<ParticleLayer::Recipe, ROWS>, EFFECTS>& recipes() {
    using R = ParticleLayer::Recipe;
    // Built on the first call and then kept; the enumerator's value is the index of its rows.
    static const std::array<std::array<R, ROWS>, EFFECTS> table = [] {
        std::array<std::array<R, ROWS>, EFFECTS> t{};
        auto& explosion = t[static_cast<int>(ParticleEffect::Explosion)];
        // A single sprite that grows and fades: halfway, at 0.11 s, it is 1.8 wide with alpha 0.5.
        explosion[0] = {FLASH,
                        true,
                        false,
                        1,
                        0,
                        0.22f,
                        0.22f,
                        1.0f,
                        2.6f,
                        0,
                        0,
                        0,
                        0,
                        0,
                        {1, 0.9f, 0.5f, 1},
                        {1, 0.5f, 0.1f, 0}};
        // Random speeds of 1.1 to 2.2 on top of a rise of 1.0 throw these mostly outwards, with a
        // bias upwards.
        explosion[1] = {BALL,
                        false,
                        false,
                        10,
                        0,
                        0.45f,
                        0.7f,
                        0.5f,
                        1.2f,
                        0.3f,
                        2.2f,
                        0,
                        1.0f,
                        0,
                        {1, 0.6f, 0.15f, 1},
                        {0.9f, 0.25f, 0.05f, 0}};
        // Lives at least 1.0 s against at most 0.7 s for the fire balls, so the grey remains after
        // them.
        explosion[2] = {BALL,
                        false,
                        false,
                        8,
                        0,
                        1.0f,
                        1.6f,
                        0.5f,
                        1.9f,
                        0.3f,
                        1.0f,
                        0,
                        1.2f,
                        0,
                        {0.3f, 0.28f, 0.27f, 0.75f},
                        {0.6f, 0.6f, 0.6f, 0}};
        auto& muzzle = t[static_cast<int>(ParticleEffect::Muzzle)];
        // Alpha ends at 0.2, not 0, so the flash is cut off at the end of its life instead of
        // fading out fully.
        muzzle[0] = {FLASH,
                     true,
                     false,
                     1,
                     0,
                     0.07f,
                     0.07f,
                     0.3f,
                     0.4f,
                     0,
                     0,
                     0,
                     0,
                     0,
                     {1, 0.95f, 0.6f, 1},
                     {1, 0.7f, 0.2f, 0.2f}};
        muzzle[1] = {BALL,
                     false,
                     false,
                     2,
                     0,
                     0.35f,
                     0.35f,
                     0.08f,
                     0.3f,
                     0,
                     0.4f,
                     0.5f,
                     0.4f,
                     0,
                     {0.85f, 0.85f, 0.85f, 0.5f},
                     {0.9f, 0.9f, 0.9f, 0}};
        auto& flame = t[static_cast<int>(ParticleEffect::Flame)];
        // No burst, only flow: 45 a second living 0.375 s on average keeps about 17 alive per
        // emitter. The forward speed of 6 outweighs the random 0.8, which makes a jet.
        flame[0] = {BALL,
                    true,
                    false,
                    0,
                    45,
                    0.3f,
                    0.45f,
                    0.15f,
                    0.6f,
                    0.05f,
                    0.8f,
                    6.0f,
                    0.3f,
                    0,
                    {1, 0.8f, 0.3f, 1},
                    {1, 0.25f, 0.05f, 0}};
        auto& dust = t[static_cast<int>(ParticleEffect::Dust)];
        // Gravity 2 pulls the rising balls back, and those that reach the ground come to rest
        // there.
        dust[0] = {BALL,
                   false,
                   false,
                   12,
                   0,
                   0.6f,
                   0.9f,
                   0.25f,
                   0.75f,
                   0.3f,
                   1.6f,
                   0,
                   1.2f,
                   2.0f,
                   {0.75f, 0.62f, 0.42f, 0.85f},
                   {0.8f, 0.7f, 0.5f, 0}};
        auto& heal = t[static_cast<int>(ParticleEffect::Heal)];
        heal[0] = {RING,
                   true,
                   false,
                   1,
                   0,
                   0.6f,
                   0.6f,
                   0.2f,
                   1.3f,
                   0,
                   0,
                   0,
                   0,
                   0,
                   {0.45f, 1, 0.45f, 1},
                   {0.3f, 1, 0.3f, 0}};
        // Shrinks from 0.2 to 0.12 while it rises and fades.
        heal[1] = {PLUS,
                   false,
                   false,
                   5,
                   0,
                   0.8f,
                   1.0f,
                   0.2f,
                   0.12f,
                   0.3f,
                   0.5f,
                   0,
                   1.4f,
                   0,
                   {0.4f, 1, 0.45f, 1},
                   {0.4f, 1, 0.45f, 0}};
        auto& ring = t[static_cast<int>(ParticleEffect::HealRing)];
        ring[0] = {RING,
                   true,
                   true,
                   1,
                   1.5f,
                   1.0f,
                   1.0f,
                   0.6f,
                   3.0f,
                   0,
                   0,
                   0,
                   0,
                   0,
                   {0.4f, 1, 0.4f, 0.9f},
                   {0.3f, 1, 0.3f, 0}};
        ring[1] = {PLUS,
                   false,
                   false,
                   0,
                   8,
                   0.8f,
                   1.1f,
                   0.22f,
                   0.12f,
                   1.4f,
                   0.2f,
                   0,
                   1.2f,
                   0,
                   {0.4f, 1, 0.45f, 1},
                   {0.4f, 1, 0.45f, 0}};
        auto& place = t[static_cast<int>(ParticleEffect::Place)];
        place[0] = {RING, true, true, 1, 0, 0.5f, 0.5f,         0.3f,
                    1.6f, 0,    0,    0, 0, 0,    {1, 1, 1, 1}, {0.6f, 0.85f, 1, 0}};
        place[1] = {BALL,
                    false,
                    false,
                    6,
                    0,
                    0.4f,
                    0.6f,
                    0.2f,
                    0.5f,
                    0.4f,
                    1.0f,
                    0,
                    0.6f,
                    1.5f,
                    {0.8f, 0.7f, 0.5f, 0.7f},
                    {0.85f, 0.75f, 0.55f, 0}};
        auto& smoke = t[static_cast<int>(ParticleEffect::Smoke)];
        // Flow only, like the flame: 14 a second at about 1 s of life keeps some 14 alive.
        smoke[0] = {BALL,
                    false,
                    false,
                    0,
                    14,
                    0.8f,
                    1.2f,
                    0.15f,
                    0.6f,
                    0.05f,
                    0.3f,
                    0,
                    -0.8f,
                    0,
                    {0.8f, 0.8f, 0.8f, 0.6f},
                    {0.9f, 0.9f, 0.9f, 0}};
        auto& blood = t[static_cast<int>(ParticleEffect::Blood)];
        // White colours leave the hue entirely to the emitter's tint.
        blood[0] = {BALL,  false, false, 8, 0,    0.4f, 0.6f,         0.14f,
                    0.06f, 0.1f,  1.8f,  0, 1.5f, 6.0f, {1, 1, 1, 1}, {1, 1, 1, 0.6f}};
        return t;
    }();
    return table;
}

// spawn() stops at CAPACITY, so the particle vector never reallocates. The batch gets extra room
// because the trails' streaks share it.
ParticleLayer::ParticleLayer() {
    mParticles.reserve(CAPACITY);
    mBatch.reserve(CAPACITY + 512);
}

// A xorshift generator: its state must not be 0, or it would stay 0. The top 24 bits divided by
// 2^24 give a fraction from 0 to just below 1, which a float holds exactly, and this is stretched
// over the range.
float ParticleLayer::random(float pLow, float pHigh) {
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return pLow + (pHigh - pLow) * static_cast<float>(mRandom >> 8) / 16777216.0f;
}

// Once the pool is full the rest of pCount is dropped, not kept for later. The emitter's scale
// multiplies spread, velocity and size, but neither lifetime nor gravity.
void ParticleLayer::spawn(const Recipe& pRecipe, const ParticleEmitter& pEmitter, int pCount) {
    const Transform& t = pEmitter.transform();
    const Vec3 origin = t.position();
    const Vec3 forward = t.forward();
    const float k = pEmitter.scale;
    const Color tint = pEmitter.tint;
    auto tinted = [&](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
    for (int n = 0; n < pCount && mParticles.size() < static_cast<size_t>(CAPACITY); ++n) {
        Particle& p = mParticles.emplace_back();
        Vec3 dir{random(-1, 1), random(-1, 1), random(-1, 1)};
        const float len = dir.length();
        // A vector close to zero cannot be normalised, so it falls back to straight up.
        dir = len > 1e-4f ? dir * (1.0f / len) : Vec3{0, 1, 0};
        // The vertical spread is half the horizontal one: a radius of 0.3 reaches 0.3 along x and
        // z but 0.15 along y.
        const Vec3 offset{random(-1, 1), pRecipe.flat ? 0.0f : random(-0.5f, 0.5f), random(-1, 1)};
        p.at = origin + offset * (pRecipe.radius * k);
        p.velocity = (dir * (pRecipe.speed * random(0.5f, 1.0f)) + forward * pRecipe.forward +
                      Vec3{0, pRecipe.rise, 0}) *
                     k;
        p.life = random(pRecipe.life0, pRecipe.life1);
        p.size0 = pRecipe.size0 * k;
        p.size1 = pRecipe.size1 * k;
        p.spin = random(-3, 3);
        p.gravity = pRecipe.gravity;
        p.color0 = tinted(pRecipe.color0);
        p.color1 = tinted(pRecipe.color1);
        p.shape = pRecipe.shape;
        p.additive = pRecipe.additive;
        p.flat = pRecipe.flat;
    }
}

void ParticleLayer::step(float pDt) {
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.age += pDt;
        if (p.age >= p.life) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has not been stepped yet.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.velocity.y -= p.gravity * pDt;
        // Drag: a 1/60 s step keeps 97.5% of the velocity, the longest step of 0.1 s keeps 85%.
        // The inner min stops a larger step from reversing the motion.
        p.velocity = p.velocity * (1.0f - std::min(1.0f, 1.5f * pDt));
        p.at = p.at + p.velocity * pDt;
        // Zeroing the whole velocity also ends sideways sliding. Particles without gravity may
        // pass below this height.
        if (p.at.y < 0.02f && p.gravity > 0) {
            p.at.y = 0.02f;
            p.velocity = {0, 0, 0};
        }
        ++i;
    }
}

void ParticleLayer::prepare(Renderer& pRenderer) {
    const float now = pRenderer.time();
    // The first call has no earlier time to measure from and steps by 0; a clock that runs
    // backwards also gives 0.
    const float dt = mLastTime < 0 ? 0.0f : std::clamp(now - mLastTime, 0.0f, MAX_STEP);
    mLastTime = now;
    step(dt);
    if (FieldRegistry* registry = pRenderer.engine().findSystem<FieldRegistry>()) {
        for (ParticleEmitter* e : registry->emitters) {
            // The effect must be a real one: Count would index past the table.
            const auto& rows = recipes()[static_cast<size_t>(e->effect)];
            float flow = 0;
            for (const Recipe& r : rows)
                flow = std::max(flow, r.rate);
            e->flowCarry += dt;
            for (const Recipe& r : rows) {
                // The burst and the flow of the same frame add up.
                int n = e->burstDone ? 0 : r.count;
                // A flame at 60 frames a second has 0.75 of a particle due after one frame and 1.5
                // after two, so the second frame spawns one and about 0.011 s is carried on.
                if (r.rate > 0) n += static_cast<int>(std::floor(e->flowCarry * r.rate));
                spawn(r, *e, n);
            }
            // Keep the remainder of the fastest flow's period for the next frame.
            if (flow > 0)
                e->flowCarry -= std::floor(e->flowCarry * flow) / flow;
            else
                e->flowCarry = 0;
            // Set even when the pool had no room, so a burst is not retried until the emitter is
            // enabled again.
            e->burstDone = true;
        }
        for (Trail* trail : registry->trails) {
            // head is the slot to write next; once the ring is full this overwrites the oldest
            // point.
            Trail::Point& p = trail->points[static_cast<size_t>(trail->head)];
            p.at = trail->transform().position();
            p.time = now;
            trail->head = (trail->head + 1) % Trail::POINTS;
            trail->count = std::min(trail->count + 1, Trail::POINTS);
        }
    }
    gather(pRenderer);
}

void ParticleLayer::gather(Renderer& pRenderer) {
    mBatch.clear();
    for (const Particle& p : mParticles) {
        // Stays below 1, since step() removed the particles that reached their lifetime, and the
        // recipes' lifetimes are above 0.
        const float t = p.age / p.life;
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        const Color c{mix(p.color0.r, p.color1.r), mix(p.color0.g, p.color1.g), mix(p.color0.b, p.color1.b),
                      mix(p.color0.a, p.color1.a)};
        FieldInstance& i = mBatch.add(p.at, p.shape, c);
        // Sizes are diameters, while the batch takes half extents.
        const float half = mix(p.size0, p.size1) * 0.5f;
        i.extent[0] = i.extent[1] = half;
        i.extent[2] = p.spin * p.age;
        i.extent[3] = p.additive ? 1.0f : 0.0f;
        i.extra[3] = p.flat ? 1.0f : 0.0f;
    }
    FieldRegistry* registry = pRenderer.engine().findSystem<FieldRegistry>();
    if (!registry) return;
    const float now = pRenderer.time();
    for (const Trail* trail : registry->trails) {
        // One point has no length to draw.
        if (trail->count < 2) continue;
        // Adding POINTS before the modulo keeps the index from going negative: with head at 0 the
        // newest point is in slot 5.
        const int newest = (trail->head + Trail::POINTS - 1) % Trail::POINTS;
        const Vec3 head = trail->points[static_cast<size_t>(newest)].at;
        // The oldest point still young enough is the tail.
        Vec3 tail = head;
        // Walks back from the newest point, so the first one too old ends the search. With 0.12 s
        // and 30 frames a second the tail lies 3 points back; at 60 the ring runs out first, after
        // 5.
        for (int k = 1; k < trail->count; ++k) {
            const auto& p = trail->points[static_cast<size_t>((newest + Trail::POINTS - k) % Trail::POINTS)];
            if (now - p.time > trail->seconds) break;
            tail = p.at;
        }
        // The streak is a straight line between the two ends, whatever the path between. It is
        // placed at its middle: a tail at x 0 and a head at x 2 give a centre at 1 and a half
        // length of 1.
        const Vec3 half = (head - tail) * 0.5f;
        // An object that stands still has head and tail in one place and gets no streak.
        if (half.length() < 1e-3f) continue;
        FieldInstance& i = mBatch.add(tail + half, STREAK, trail->color);
        i.extent[0] = trail->width;
        i.extent[1] = half.length();
        i.extent[3] = 1.0f;
        i.extra[0] = half.x;
        i.extra[1] = half.y;
        i.extra[2] = half.z;
    }
}

void ParticleLayer::draw(Renderer& pRenderer, const RenderView& pView) {
    // Both early returns come before the draw state is changed, so they have nothing to reset.
    if (mBatch.empty()) return;
    const GlProgram* program = pRenderer.program("field_sprite");
    if (!program) return;
    program->use();
    setFieldViewUniforms(*program, pView);
    setFieldDrawState(true, false);
    mBatch.draw(pRenderer);
    resetFieldDrawState();
}

} // namespace eng::render
