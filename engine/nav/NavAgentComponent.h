// NavAgent: the component that walks its object over the engine's navigation crowd (NavSystem), with
// the controls of a navigation-mesh agent. The settings live in the component (kept while inactive,
// copied by cloning); the agent itself is made when the component first wakes and removed when it
// is destroyed. Enabling the component (or activating its object) puts the agent where the transform
// is, facing as it faces, with no path, not stopped and at rest; disabling takes it out of the crowd's
// steps and of the others' avoidance. Each fixed step the crowd moves it and, with updatePosition on,
// the transform follows; with updateRotation on, the transform turns as the agent turns.
// Not here: off-field links, path corners, heights (the transform keeps its own y).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavAgent.h"

namespace eng {

class NavSystem;

class NavAgent final : public Cloneable<NavAgent> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    NavAgent() = default;
    explicit NavAgent(const nav::AgentParams& pParams) : mParams(pParams) {}
    NavAgent(const NavAgent& pOther);
    ~NavAgent() override;

    // Units per second, units per second squared, degrees per second, units.
    [[nodiscard]] float speed() const { return mParams.speed; }
    void setSpeed(float pValue);
    [[nodiscard]] float acceleration() const { return mParams.acceleration; }
    void setAcceleration(float pValue);
    [[nodiscard]] float angularSpeed() const { return mParams.angularSpeed; }
    void setAngularSpeed(float pValue);
    // The float maximum means "stay where you are".
    [[nodiscard]] float stoppingDistance() const { return mParams.stoppingDistance; }
    void setStoppingDistance(float pValue);
    [[nodiscard]] float radius() const { return mParams.radius; }
    void setRadius(float pValue);
    [[nodiscard]] float height() const { return mParams.height; }
    void setHeight(float pValue);

    // False when the agent is disabled (or not made yet) or pTarget is NaN; clamped onto the field.
    bool setDestination(Vec3 pTarget) { return mAgent.setDestination(pTarget); }
    [[nodiscard]] Vec3 destination() const { return mAgent.destination(); }
    void resetPath() { mAgent.resetPath(); }
    [[nodiscard]] bool hasPath() const { return mAgent.hasPath(); }
    [[nodiscard]] bool pathPending() const { return mAgent.pathPending(); }
    [[nodiscard]] float remainingDistance() const { return mAgent.remainingDistance(); }

    [[nodiscard]] bool isStopped() const { return mAgent.isStopped(); }
    void setIsStopped(bool pStopped) { mAgent.setIsStopped(pStopped); }
    [[nodiscard]] Vec3 velocity() const { return mAgent.velocity(); }
    void setVelocity(Vec3 pVelocity) { mAgent.setVelocity(pVelocity); }

    // The simulated position; with updatePosition off the transform stays behind it.
    [[nodiscard]] Vec3 nextPosition() const { return mAgent.nextPosition(); }
    void setNextPosition(Vec3 pPosition) { mAgent.setNextPosition(pPosition); }
    [[nodiscard]] bool updatePosition() const { return mUpdatePosition; }
    // Turning it on moves the transform to nextPosition at the next step.
    void setUpdatePosition(bool pUpdate);
    [[nodiscard]] bool updateRotation() const { return mUpdateRotation; }
    void setUpdateRotation(bool pUpdate) { mUpdateRotation = pUpdate; }
    // Teleports agent and transform (x, z) to the field point nearest pPosition, at rest, keeping the
    // path. False when pPosition lay off the field or is NaN, or the agent is not made yet.
    bool warp(Vec3 pPosition);

    // The crowd's handle, for what this component does not wrap.
    [[nodiscard]] const nav::NavAgent& agent() const { return mAgent; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavSystem;
    void pushParams();
    void release();
    // Before a crowd step: a transform moved or turned by hand moves or turns the agent.
    void takeTransform();
    // After it: the transform follows the agent.
    void giveTransform();
    // pRotation.yawDegrees(), kept for the last rotation asked about: between steps the transform
    // mostly keeps the turn it was given, and the heading is an arc tangent.
    float yawOf(Quat pRotation);

    nav::AgentParams mParams;
    bool mUpdatePosition = true;
    bool mUpdateRotation = true;
    NavSystem* mSystem = nullptr;
    nav::NavAgent mAgent;
    Vec3 mSyncedPosition{};  // transform position after the last sync
    float mSyncedYaw = 0;    // transform heading after the last sync, degrees
    float mAgentHeading = 0; // the agent's heading after the last sync
    Quat mYawRotation{};     // the rotation mYaw belongs to
    float mYaw = 0;
};

} // namespace eng
