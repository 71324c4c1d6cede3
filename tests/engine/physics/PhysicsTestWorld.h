// Small helpers shared by the physics suites: a world on the shipped layer table and body makers.
#pragma once

#include "engine/physics/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace eng;
using namespace eng::physics;

// Uses EXPECT because ASSERT macros need a function returning void. A failed load is therefore
// recorded and the caller carries on with an empty table instead of dereferencing a missing one.
inline LayerTable shippedLayers() {
    auto result = LayerTable::load(std::string(VT_SOURCE_DIR) + "/assets/physics/layers.json");
    EXPECT_TRUE(result.table) << result.error;
    return result.table ? *result.table : LayerTable{};
}

// Member order matters: layers is initialised first, since the world is built from it and the
// layer indexes are looked up in it.
struct TestWorld {
    LayerTable layers = shippedLayers();
    World world{layers};
    int blue = layers.layerIndex("BlueTeam");
    int red = layers.layerIndex("RedTeam");
    int blueBullet = layers.layerIndex("BlueBullet");
    int blueBomb = layers.layerIndex("BlueBomb");
    int ground = layers.layerIndex("Ground");

    BodyId add(Shape pShape, Vec3 pPos, int pLayer, BodyType pType = BodyType::Kinematic,
               uint64_t pUser = 0) {
        BodyDesc d;
        d.shape = pShape;
        d.position = pPos;
        d.layer = pLayer;
        d.type = pType;
        d.user = pUser;
        return world.createBody(d);
    }
    // A soldier: vertical capsule standing on y = 0.
    BodyId soldier(Vec3 pFeet, int pLayer, float pRadius = 0.3f, uint64_t pUser = 0) {
        // The centre sits at half the straight part plus the radius above the feet. With radius
        // 0.3 that is y = 0.8, the height at which many tests place their bullets, and the top is
        // at 1.6.
        return add(Shape::capsule(pRadius, 0.5f), pFeet + Vec3{0, 0.5f + pRadius, 0}, pLayer,
                   BodyType::Kinematic, pUser);
    }
    BodyId bullet(Vec3 pPos, Vec3 pVelocity, int pLayer, float pRadius = 0.05f, uint64_t pUser = 0) {
        const BodyId id = add(Shape::sphere(pRadius), pPos, pLayer, BodyType::Dynamic, pUser);
        // The description filled in by add carries no velocity, so it is set once the body exists.
        world.setVelocity(id, pVelocity);
        return id;
    }
    std::vector<uint32_t> capsule(Vec3 pA, Vec3 pB, float pR, uint32_t pMask) {
        // At most 64 hits fit here; a scene with more would give a cut-off list.
        BodyId out[64];
        const int n = world.overlapCapsule(pA, pB, pR, pMask, out);
        return indexes(out, n);
    }
    std::vector<uint32_t> box(Vec3 pC, Vec3 pHalf, Quat pRot, uint32_t pMask) {
        BodyId out[64];
        const int n = world.overlapBox(pC, pHalf, pRot, pMask, out);
        return indexes(out, n);
    }
    static std::vector<uint32_t> indexes(const BodyId* pIds, int pCount) {
        // Keeps the order of the query but only the slot index, so a body that reuses a destroyed
        // one's slot looks the same.
        std::vector<uint32_t> v;
        for (int i = 0; i < pCount; ++i)
            v.push_back(pIds[i].index);
        return v;
    }
};

} // namespace physics_test
