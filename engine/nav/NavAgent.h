// A navigation agent as its owner sees it: a crowd plus the agent's id, with the agent's settings and
// controls as members. It owns nothing and is cheap to copy; a component that carries one adds the
// agent on enable of its object, syncs its transform with position()/heading(), and removes it on
// destroy. A handle whose agent was removed (or that was never bound) reads defaults and ignores writes.
#pragma once

#include "engine/nav/Crowd.h"

namespace eng::nav {

class NavAgent {
public:
    NavAgent() = default;
    NavAgent(Crowd& pCrowd, AgentId pId) : mCrowd(&pCrowd), mId(pId) {}
    // Adds a new agent to pCrowd.
    static NavAgent create(Crowd& pCrowd, Vec3 pPosition, const AgentParams& pParams = {}) {
        return {pCrowd, pCrowd.addAgent(pPosition, pParams)};
    }
    // Removes the agent from its crowd; the handle becomes unbound.
    void destroy() {
        if (valid()) mCrowd->removeAgent(mId);
        mCrowd = nullptr;
    }

    [[nodiscard]] bool valid() const { return mCrowd != nullptr && mCrowd->contains(mId); }
    [[nodiscard]] AgentId id() const { return mId; }

    [[nodiscard]] float speed() const { return get().speed; }
    void setSpeed(float pValue) {
        edit([&](AgentParams& p) { p.speed = pValue; });
    }
    [[nodiscard]] float acceleration() const { return get().acceleration; }
    void setAcceleration(float pValue) {
        edit([&](AgentParams& p) { p.acceleration = pValue; });
    }
    // Degrees per second.
    [[nodiscard]] float angularSpeed() const { return get().angularSpeed; }
    void setAngularSpeed(float pValue) {
        edit([&](AgentParams& p) { p.angularSpeed = pValue; });
    }
    // The float maximum is allowed and means "stay where you are".
    [[nodiscard]] float stoppingDistance() const { return get().stoppingDistance; }
    void setStoppingDistance(float pValue) {
        edit([&](AgentParams& p) { p.stoppingDistance = pValue; });
    }
    [[nodiscard]] float radius() const { return get().radius; }
    void setRadius(float pValue) {
        edit([&](AgentParams& p) { p.radius = pValue; });
    }
    [[nodiscard]] float height() const { return get().height; }
    void setHeight(float pValue) {
        edit([&](AgentParams& p) { p.height = pValue; });
    }

    // False when disabled, unbound or given NaN; the target is clamped onto the field.
    bool setDestination(Vec3 pTarget) { return valid() && mCrowd->setDestination(mId, pTarget); }
    [[nodiscard]] Vec3 destination() const { return valid() ? mCrowd->destination(mId) : Vec3{}; }
    void resetPath() {
        if (valid()) mCrowd->resetPath(mId);
    }
    [[nodiscard]] bool hasPath() const { return valid() && mCrowd->hasPath(mId); }
    // Paths on the flat field are made at once.
    [[nodiscard]] bool pathPending() const { return false; }
    [[nodiscard]] float remainingDistance() const { return valid() ? mCrowd->remainingDistance(mId) : 0.0f; }

    [[nodiscard]] bool isStopped() const { return valid() && mCrowd->isStopped(mId); }
    void setIsStopped(bool pStopped) {
        if (valid()) mCrowd->setStopped(mId, pStopped);
    }

    [[nodiscard]] Vec3 velocity() const { return valid() ? mCrowd->velocity(mId) : Vec3{}; }
    void setVelocity(Vec3 pVelocity) {
        if (valid()) mCrowd->setVelocity(mId, pVelocity);
    }

    [[nodiscard]] Vec3 position() const { return valid() ? mCrowd->position(mId) : Vec3{}; }
    void setPosition(Vec3 pPosition) {
        if (valid()) mCrowd->setPosition(mId, pPosition);
    }
    [[nodiscard]] Vec3 nextPosition() const { return valid() ? mCrowd->nextPosition(mId) : Vec3{}; }
    void setNextPosition(Vec3 pPosition) {
        if (valid()) mCrowd->setNextPosition(mId, pPosition);
    }
    [[nodiscard]] bool updatePosition() const { return valid() && mCrowd->updatePosition(mId); }
    void setUpdatePosition(bool pUpdate) {
        if (valid()) mCrowd->setUpdatePosition(mId, pUpdate);
    }
    bool warp(Vec3 pPosition) { return valid() && mCrowd->warp(mId, pPosition); }

    [[nodiscard]] bool enabled() const { return valid() && mCrowd->enabled(mId); }
    void setEnabled(bool pEnabled) {
        if (valid()) mCrowd->setEnabled(mId, pEnabled);
    }

    [[nodiscard]] float heading() const { return valid() ? mCrowd->heading(mId) : 0.0f; }
    void setHeading(float pDegrees) {
        if (valid()) mCrowd->setHeading(mId, pDegrees);
    }
    [[nodiscard]] Vec3 forward() const { return valid() ? mCrowd->forward(mId) : Vec3::forward(); }

private:
    [[nodiscard]] const AgentParams& get() const {
        static const AgentParams none{};
        return valid() ? mCrowd->params(mId) : none;
    }
    template <class F> void edit(F pChange) {
        if (!valid()) return;
        AgentParams p = mCrowd->params(mId);
        pChange(p);
        mCrowd->setParams(mId, p);
    }

    Crowd* mCrowd = nullptr;
    AgentId mId;
};

} // namespace eng::nav
