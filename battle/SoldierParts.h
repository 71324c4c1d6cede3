// The physics and navigation parts of a soldier, as the state machine uses them: the team collider (on
// only while fighting), the box collider's height, the rigid body (kinematic except while tossed, dying
// or winning), the optional navigation agent and the optional second path follower. Every operation is
// a no-op for a part the soldier does not have, so a soldier without an agent moves in straight lines
// and one without a body simply is not tossed.
#pragma once

#include "engine/core/Math.h"

class SoldierParts {
public:
    // --- Collider and body ---
    void setColliderEnabled(bool pEnabled);
    [[nodiscard]] bool colliderEnabled() const { return mColliderEnabled; }
    // Height of the box collider; 0 without one.
    [[nodiscard]] float boxHeight() const { return mBoxHeight; }
    void setBoxHeight(float pHeight) { mBoxHeight = pHeight; }
    [[nodiscard]] bool hasBody() const { return mHasBody; }
    void setHasBody(bool pHas) { mHasBody = pHas; }
    void setKinematic(bool pKinematic);
    [[nodiscard]] bool isKinematic() const { return mKinematic; }
    void setVelocity(eng::Vec3 pVelocity);
    [[nodiscard]] eng::Vec3 velocity() const { return mVelocity; }
    // Whether a dynamic body moves the soldier's object while it is not kinematic; when not, the soldier
    // moves itself by velocity() (the battle's physics host keeps soldiers kinematic).
    [[nodiscard]] bool bodyMovesObject() const { return false; }

    // --- Navigation agent ---
    [[nodiscard]] bool hasAgent() const { return false; }
    [[nodiscard]] bool agentEnabled() const { return false; }
    void setAgentEnabled(bool pEnabled) { (void)pEnabled; }
    void setAgentUpdatePosition(bool pUpdate) { (void)pUpdate; }
    void setAgentStoppingDistance(float pDistance) { (void)pDistance; }
    void setAgentDestination(eng::Vec3 pPoint) { (void)pPoint; }
    void setAgentSpeed(float pSpeed) { (void)pSpeed; }
    void setAgentStopped(bool pStopped) { (void)pStopped; }
    [[nodiscard]] eng::Vec3 agentVelocity() const { return {}; }
    void setAgentNextPosition(eng::Vec3 pPosition) { (void)pPosition; }
    void warpAgent(eng::Vec3 pPosition) { (void)pPosition; }
    [[nodiscard]] float agentHeight() const { return 0; }

    // --- Second path follower (canMove flag) ---
    [[nodiscard]] bool hasPathFollower() const { return false; }
    void setPathCanMove(bool pCanMove) { mPathCanMove = pCanMove; }
    [[nodiscard]] bool pathCanMove() const { return mPathCanMove; }

private:
    bool mColliderEnabled = false;
    float mBoxHeight = 0;
    bool mHasBody = false;
    bool mKinematic = true;
    eng::Vec3 mVelocity;
    bool mPathCanMove = false;
};
