// NavSystem: the engine's navigation crowd and the NavAgent components on it. One per Engine
// (Engine::system), made on first use, on the battlefield (RectUnionField::battlefield()) unless a
// field is set before the first agent. Once per fixed step (the FixedCrowd hook, after the physics
// contacts) it takes transforms moved by hand into their agents, steps the crowd, and writes each
// agent's position (x and z; the transform keeps its height) and, when the crowd turned it, its facing
// back to the transform. Cost: the crowd's step plus two passes over the agents; no allocation once
// the agent count has been reached.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavField.h"

#include <memory>
#include <vector>

namespace eng {

class NavAgent;

class NavSystem final : public EngineSystem {
public:
    explicit NavSystem(Engine& pEngine);
    ~NavSystem() override;
    [[nodiscard]] static NavSystem& of(Engine& pEngine) { return pEngine.system<NavSystem>(); }

    [[nodiscard]] nav::Crowd& crowd() { return *mCrowd; }
    [[nodiscard]] const nav::NavField& field() const { return *mField; }
    // Replaces the walkable area; refused (false, logged) once the crowd has agents.
    bool setField(std::unique_ptr<nav::NavField> pField, nav::CrowdConfig pConfig = {});

    // One crowd step of pDt seconds with the transform syncs around it (the FixedCrowd hook calls it).
    void step(float pDt);

private:
    friend class NavAgent;
    void add(NavAgent& pAgent);
    void remove(NavAgent& pAgent);

    std::unique_ptr<nav::NavField> mField;
    std::unique_ptr<nav::Crowd> mCrowd;
    std::vector<NavAgent*> mAgents; // creation order; null where one left during a step
    bool mStepping = false;
    bool mHoles = false;
    Disposable mHook;
};

} // namespace eng
