// PhysicsScene: the engine's collision world and the bridge between it and the Collider and Rigidbody
// components. One per Engine (Engine::system), made on first use: it reads the layer table from the
// asset "physics/layers.json" and joins the frame on two hooks, PhysicsStep (transforms into bodies,
// World::step, dynamic poses back into transforms) and PhysicsContacts (contact-began callbacks to
// the ContactListener components of both objects).
// Physics is the static face of it that game code queries, on Engine::current()'s scene.
//
// Cost per step: a pass over the rigid bodies and one over the colliders, reading their cached world
// poses (recomputed only for transforms changed since), the world step, and a pass over the rigid bodies
// writing dynamic poses back. Once the collider count and the query
// buffers have grown, steps, contact dispatch and queries allocate nothing.
// Queries read the bodies as of the last step (or the last syncTransforms), as the contacts do.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/World.h"

#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr; // valid during the frame
    float distance = 0;
    Vec3 point;
    Vec3 normal;
    [[nodiscard]] GameObject* gameObject() const;
};

class PhysicsScene final : public EngineSystem {
public:
    static constexpr const char* LAYERS_ASSET = "physics/layers.json";

    // A missing or invalid layer asset is logged and leaves one layer, "Default", that collides with itself.
    explicit PhysicsScene(Engine& pEngine);
    ~PhysicsScene() override;

    [[nodiscard]] static PhysicsScene& of(Engine& pEngine) { return pEngine.system<PhysicsScene>(); }

    [[nodiscard]] physics::World& world() { return *mWorld; }
    [[nodiscard]] const physics::LayerTable& layers() const { return mWorld->layers(); }
    // The collider owning a body; null for a body that is no collider's.
    [[nodiscard]] Collider* colliderOf(physics::BodyId pBody) const;

    // Brings every body in line with its object's transform, scale and layer now (the step does it first).
    void syncTransforms();
    // One physics step of pDt seconds: syncTransforms, the world step, dynamic poses to transforms.
    void step(float pDt);
    // Contact-began callbacks of the last step.
    void dispatchContacts();

    // Queries, as World's: pMask selects layers, triggers are included, disabled colliders and inactive
    // objects are skipped, results are sorted by body id. The overlap forms fill at most out.size()
    // entries and return how many they wrote.
    [[nodiscard]] bool raycast(Vec3 pOrigin, Vec3 pDirection, RaycastHit& pHit,
                               float pMaxDistance = std::numeric_limits<float>::infinity(),
                               uint32_t pMask = ~0u);
    int overlapSphere(Vec3 pCenter, float pRadius, std::span<Collider*> pOut, uint32_t pMask = ~0u);
    // The capsule around segment pA..pB; a sphere swept straight up over h that counts the shapes it
    // starts in is overlapCapsule(c, c + Vec3::up() * h, r, ...).
    int overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, std::span<Collider*> pOut, uint32_t pMask = ~0u);
    int overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, std::span<Collider*> pOut,
                   uint32_t pMask = ~0u);

private:
    friend class Collider;
    friend class Rigidbody;

    physics::BodyId createBody(const physics::BodyDesc& pDesc, Collider* pOwner);
    void destroyBody(physics::BodyId pBody);
    void addCollider(Collider& pCollider);
    void removeCollider(Collider& pCollider);
    void addRigidbody(Rigidbody& pBody);
    void removeRigidbody(Rigidbody& pBody);
    void syncCollider(Collider& pCollider);
    void syncRigidbody(Rigidbody& pBody);
    void writeBack(Rigidbody& pBody);
    void deliver(Collider& pSelf, Collider& pOther, bool pTrigger);
    int collect(int pCount, std::span<Collider*> pOut);
    std::span<physics::BodyId> scratch(size_t pSize);

    std::unique_ptr<physics::World> mWorld;
    std::vector<Collider*> mColliders;     // with bodies, in creation order
    std::vector<Rigidbody*> mRigidbodies;  // awake ones, in creation order
    std::vector<physics::BodyId> mScratch; // query results before they become colliders
    Disposable mStepHook;
    Disposable mContactHook;
};

// Static queries on Engine::current()'s PhysicsScene (see there).
class Physics {
public:
    static constexpr uint32_t ALL_LAYERS = ~0u;

    [[nodiscard]] static PhysicsScene& scene() { return PhysicsScene::of(Engine::current()); }
    [[nodiscard]] static const physics::LayerTable& layers() { return scene().layers(); }
    // Layer index by name, -1 when there is none.
    [[nodiscard]] static int nameToLayer(std::string_view pName) { return layers().layerIndex(pName); }

    [[nodiscard]] static bool raycast(Vec3 pOrigin, Vec3 pDirection, RaycastHit& pHit,
                                      float pMaxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t pMask = ALL_LAYERS) {
        return scene().raycast(pOrigin, pDirection, pHit, pMaxDistance, pMask);
    }
    static int overlapSphere(Vec3 pCenter, float pRadius, std::span<Collider*> pOut,
                             uint32_t pMask = ALL_LAYERS) {
        return scene().overlapSphere(pCenter, pRadius, pOut, pMask);
    }
    static int overlapCapsule(Vec3 pA, Vec3 pB, float pRadius, std::span<Collider*> pOut,
                              uint32_t pMask = ALL_LAYERS) {
        return scene().overlapCapsule(pA, pB, pRadius, pOut, pMask);
    }
    static int overlapBox(Vec3 pCenter, Vec3 pHalfExtents, Quat pRotation, std::span<Collider*> pOut,
                          uint32_t pMask = ALL_LAYERS) {
        return scene().overlapBox(pCenter, pHalfExtents, pRotation, pOut, pMask);
    }
    static void syncTransforms() { scene().syncTransforms(); }
};

} // namespace eng
