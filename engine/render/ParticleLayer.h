// ParticleLayer: the sprite particles and tracers of the field. prepare() spawns the bursts and flows of
// the enabled ParticleEmitters (by their effect's recipe), steps every particle by the unscaled frame
// time, records the Trails' newest points, and gathers all of it into one instanced batch: one draw call
// per view whatever the count. Particles beyond CAPACITY are not spawned. Its random stream is its own.
#pragma once

#include "engine/render/FieldBatch.h"
#include "engine/render/Particle.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace eng::render {

class ParticleLayer final : public SceneLayer {
public:
    static constexpr int CAPACITY = 8192;

    ParticleLayer();
    void prepare(Renderer& pRenderer) override;
    void draw(Renderer& pRenderer, const RenderView& pView) override;
    [[nodiscard]] int liveParticles() const { return static_cast<int>(mParticles.size()); }

    struct Particle {
        Vec3 at, velocity;
        float age = 0, life = 1;
        float size0 = 1, size1 = 1, spin = 0;
        float gravity = 0;
        Color color0, color1;
        uint8_t shape = 0;
        bool additive = false, flat = false;
    };
    struct Recipe; // one kind of particle of an effect

private:
    void spawn(const Recipe& pRecipe, const ParticleEmitter& pEmitter, int pCount);
    float random(float pLow, float pHigh);
    void step(float pDt);
    void gather(Renderer& pRenderer);

    std::vector<Particle> mParticles;
    FieldBatch mBatch;
    uint32_t mRandom = 0x9e3779b9u;
    float mLastTime = -1;
};

} // namespace eng::render
