/*
 * Keeps an object's transform and its agent in the crowd in step. awake() makes the agent switched
 * off, onEnable() seeds it from the transform, and on either side of a crowd step takeTransform()
 * and giveTransform() pass changes across. The last synced position and yaw tell a move made by
 * hand from one the crowd made. Settings live in mParams and reach the crowd as a whole.
 */
#include "engine/nav/NavAgentComponent.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"

#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Degrees apart on the circle.
float angleBetween(float pA, float pB) {
    // 350 and 10 differ by 340, which folds to 20.
    const float d = std::fmod(std::fabs(pA - pB), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}
constexpr float TURN_EPSILON = 1e-3f;
} // namespace

// The copy has no agent or system until its own awake(), so two components never drive one agent.
NavAgent::NavAgent(const NavAgent& pOther)
    : Cloneable(pOther), mParams(pOther.mParams), mUpdatePosition(pOther.mUpdatePosition),
      mUpdateRotation(pOther.mUpdateRotation) {}

NavAgent::~NavAgent() {
    // Does nothing after onDestroy(), which leaves the handle unbound and mSystem null.
    release();
}

void NavAgent::pushParams() {
    // Before awake() only mParams changes, and the agent is then created from it.
    if (mAgent.valid()) mSystem->crowd().setParams(mAgent.id(), mParams);
}

void NavAgent::setSpeed(float pValue) {
    mParams.speed = pValue;
    pushParams();
}
void NavAgent::setAcceleration(float pValue) {
    mParams.acceleration = pValue;
    pushParams();
}
void NavAgent::setAngularSpeed(float pValue) {
    mParams.angularSpeed = pValue;
    pushParams();
}
void NavAgent::setStoppingDistance(float pValue) {
    mParams.stoppingDistance = pValue;
    pushParams();
}
void NavAgent::setRadius(float pValue) {
    mParams.radius = pValue;
    pushParams();
}
void NavAgent::setHeight(float pValue) {
    mParams.height = pValue;
    pushParams();
}

void NavAgent::setUpdatePosition(bool pUpdate) {
    mUpdatePosition = pUpdate;
    mAgent.setUpdatePosition(pUpdate);
}

bool NavAgent::warp(Vec3 pPosition) {
    if (!mAgent.valid()) return false;
    const bool onField = mAgent.warp(pPosition);
    if (!std::isnan(pPosition.x) && !std::isnan(pPosition.z)) {
        Transform& t = transform();
        const Vec3 at = mAgent.position();
        t.setPosition({at.x, t.position().y, at.z});
        // Otherwise the next takeTransform() would take the warp for a move by hand.
        mSyncedPosition = t.position();
    }
    return onField;
}

void NavAgent::awake() {
    NavSystem& system = NavSystem::of(gameObject().engine());
    // Sets mSystem, which pushParams() relies on once the agent is valid.
    system.add(*this);
    mAgent = nav::NavAgent::create(system.crowd(), transform().position(), mParams);
    mAgent.setEnabled(false); // onEnable turns it on with a clean state
    mAgent.setUpdatePosition(mUpdatePosition);
}

void NavAgent::onEnable() {
    if (!mAgent.valid()) return;
    const Transform& t = transform();
    mAgent.setPosition(t.position());
    mAgent.setNextPosition(t.position());
    mAgent.setHeading(yawOf(t.rotation()));
    mAgent.setEnabled(true); // resets path, stop flag and velocity
    mSyncedPosition = t.position();
    mSyncedYaw = yawOf(t.rotation());
    mAgentHeading = mAgent.heading();
}

void NavAgent::onDisable() {
    mAgent.setEnabled(false);
}

void NavAgent::onDestroy() {
    release();
}

void NavAgent::release() {
    mAgent.destroy();
    if (mSystem) mSystem->remove(*this);
    mSystem = nullptr;
}

void NavAgent::takeTransform() {
    const Transform& t = transform();
    const Vec3 pos = t.position();
    if (!(pos == mSyncedPosition)) {
        mAgent.setPosition(pos);
        mSyncedPosition = pos;
    }
    const float yaw = yawOf(t.rotation());
    // mSyncedYaw stays put below the threshold, so slow turns add up: after three of 0.0004
    // degrees the difference is 0.0012 and the agent is turned.
    if (angleBetween(yaw, mSyncedYaw) > TURN_EPSILON) {
        mAgent.setHeading(yaw);
        mSyncedYaw = yaw;
    }
    // Read after any turn by hand, so giveTransform() sees only what the crowd step turned.
    mAgentHeading = mAgent.heading();
}

void NavAgent::giveTransform() {
    Transform& t = transform();
    if (mUpdatePosition) {
        const Vec3 at = mAgent.position();
        const Vec3 was = t.position();
        if (at.x != was.x || at.z != was.z) t.setPosition({at.x, was.y, at.z});
        mSyncedPosition = t.position();
    }
    const float heading = mAgent.heading();
    // Compared with the agent's own heading before the step, not the transform's yaw: an agent
    // that did not turn leaves the object's tilt alone.
    if (mUpdateRotation && angleBetween(heading, mAgentHeading) > TURN_EPSILON) {
        // Only the turn about y is the agent's; the transform's other turns are not kept.
        t.setRotation(Quat::axisAngle(Vec3::up(), heading));
        mSyncedYaw = yawOf(t.rotation());
    }
    mAgentHeading = heading;
}

float NavAgent::yawOf(Quat pRotation) {
    // Bitwise: rotations equal as numbers but apart in the sign of a zero can differ in heading by 360.
    if (std::memcmp(&pRotation, &mYawRotation, sizeof(Quat)) != 0) {
        mYawRotation = pRotation;
        mYaw = pRotation.yawDegrees();
    }
    return mYaw;
}

} // namespace eng
