// Sprite effects of the field. A ParticleEmitter names an effect (explosion, muzzle flash, flame, dig
// dust, heal burst, heal ring, placement ring, smoke, blood spray); when it is enabled the particle layer
// spawns the effect's burst at the object on the next frame drawn and, for effects that flow (flame, smoke),
// keeps spawning while it stays enabled. A Trail draws a fading tracer behind its moving object, restarted
// empty each time the object is enabled (a pooled bullet never streaks from its last life).
// Particles live in the layer, are simulated with the unscaled frame time and a random stream of the
// layer's own (never the battle's), and outlive their emitter. Both join the FieldRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

#include <array>

namespace eng::render {

enum class ParticleEffect { Explosion, Muzzle, Flame, Dust, Heal, HealRing, Place, Smoke, Blood, Count };

class ParticleEmitter final : public Cloneable<ParticleEmitter> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleEffect pEffect) : effect(pEffect) {}
    ParticleEmitter(const ParticleEmitter&) = default;

    ParticleEffect effect = ParticleEffect::Smoke;
    float scale = 1;        // sizes and spread
    Color tint{1, 1, 1, 1}; // multiplies the effect's colours

    // Set by the layer: whether the burst of this enabling was spawned, and the flow's carry.
    bool burstDone = false;
    float flowCarry = 0;

protected:
    void onEnable() override;
    void onDisable() override;
};

class Trail final : public Cloneable<Trail> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Trail() = default;
    Trail(const Trail&) = default;

    float width = 0.05f;   // world units
    float seconds = 0.12f; // how long a point stays in the trail
    Color color{1.0f, 0.9f, 0.55f, 0.9f};

    static constexpr int POINTS = 6;
    struct Point {
        Vec3 at;
        float time = 0;
    };
    // Kept by the layer: the last points (newest at head - 1), a ring of POINTS.
    std::array<Point, POINTS> points{};
    int count = 0;
    int head = 0;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng::render
