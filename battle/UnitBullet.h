// Bullets: pooled physics bodies that the attacks and the boosters launch. The shooter sets a bullet's
// damage, position, velocity, layer and lifetime; the bullet decides whom it hurts on contact and is
// given back to its pool by deactivation (never destroyed). This header holds the base and the straight
// and piercing kinds; explosives, healing bullets and the medkit have their own headers.
//
// - UnitBullet: the base, on an object with its collider and a dynamic rigid body (a thrown bullet also
//   has a GravityForce). Contacts of the collider reach onCollisionWithTarget; enabling or disabling
//   the bullet cancels a pending deactivation from an earlier life (disappearTask). A bullet placed by
//   its shooter jumps there at the next physics step (no sweep from its last life).
// - ProjectileBullet: deactivates on its first contact and hurts the soldier it touched.
// - ThroughBullet: pierces. Each physics step it overlaps its box against the enemy team and hits every
//   soldier it has not hit yet this life (once each); the plain kind stops after its first target.
// - ShotgunBullet: loses half its original damage per soldier hit and stops once spent.
// - FlameThrowerBullet: never stops on hits; tints the soldiers it kills dark grey.
// Cost: a contact is a few calls; a piercing bullet costs one box query per step into a fixed buffer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace eng {
class Rigidbody;
}
class GravityForce;
class Soldier;

class UnitBullet : public eng::Cloneable<UnitBullet>, public eng::ContactListener {
public:
    UnitBullet() = default;
    UnitBullet(const UnitBullet& pOther);
    ~UnitBullet() override;
    void remapRefs(const eng::RefRemap& pMap) override;

    // The touched object: from a physics contact or a bullet's own overlap test.
    virtual void onCollisionWithTarget(eng::GameObject& pTarget);
    void onCollisionEnter(const eng::Collision& pCollision) final;
    void onTriggerEnter(eng::Collider& pOther) final;

    // Deactivates the bullet after pSeconds of game time (replacing an earlier pending one).
    void scheduleDisappear(float pSeconds);
    [[nodiscard]] bool hasPendingDisappear() const { return !disappearTask.isDisposed(); }

    // --- Body (the bullet's collider and rigid body; each does nothing when missing) ---
    void setVelocity(eng::Vec3 pVelocity);
    [[nodiscard]] eng::Vec3 velocity() const;
    void setAngularVelocity(eng::Vec3 pVelocity);
    void setColliderEnabled(bool pEnabled);
    [[nodiscard]] bool colliderEnabled() const;

    int damage = 0;
    eng::Disposable disappearTask;
    // On the bullet's own object; found there when not set.
    eng::Collider* myCollider = nullptr;
    eng::Rigidbody* rb = nullptr;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // The soldier on the touched object, or null.
    [[nodiscard]] static Soldier* soldierOf(eng::GameObject& pObject);
    void deactivate();

private:
    void cancelDisappear();
};

class ProjectileBullet : public eng::Cloneable<ProjectileBullet, UnitBullet> {
public:
    ProjectileBullet() = default;
    ProjectileBullet(const ProjectileBullet&) = default;
    void onCollisionWithTarget(eng::GameObject& pTarget) override;
    void remapRefs(const eng::RefRemap& pMap) override;

    GravityForce* gravityForce = nullptr; // on the bullet's own object, or null
};

class ThroughBullet : public eng::Cloneable<ThroughBullet, ProjectileBullet> {
public:
    static constexpr int MAX_HITS = 100;
    // Soldiers a piercing bullet usually passes through in one life.
    static constexpr int IGNORE_RESERVE = 16;

    ThroughBullet() = default;
    ThroughBullet(const ThroughBullet& pOther) : Cloneable(pOther), boxSize(pOther.boxSize) {}

    [[nodiscard]] int originalDamage() const { return mOriginalDamage; }
    [[nodiscard]] const std::vector<eng::GameObject*>& ignoreList() const { return mIgnoreList; }

    // Full edge lengths of the piercing box (the box collider of the template).
    eng::Vec3 boxSize{0.2f, 0.2f, 0.2f};

protected:
    void onEnable() override;
    // The piercing test, once per physics step.
    void fixedUpdate() override;

    int mOriginalDamage = -1;

private:
    std::vector<eng::Collider*> mHits;         // fixed buffer, made when first enabled
    std::vector<eng::GameObject*> mIgnoreList; // objects already hit this life
};

class ShotgunBullet : public eng::Cloneable<ShotgunBullet, ThroughBullet> {
public:
    ShotgunBullet() = default;
    ShotgunBullet(const ShotgunBullet&) = default;
    void onCollisionWithTarget(eng::GameObject& pTarget) override;
};

class FlameThrowerBullet : public eng::Cloneable<FlameThrowerBullet, ThroughBullet> {
public:
    FlameThrowerBullet() = default;
    FlameThrowerBullet(const FlameThrowerBullet&) = default;
    void onCollisionWithTarget(eng::GameObject& pTarget) override;
};
