/*
 * Runs the crowd and lists the components on it. A step reads the active transforms in, advances
 * the crowd once and writes the results back. Components join on waking and leave on release;
 * leaving in mid-step only blanks the slot, so the indices in use stay put.
 */
#include "engine/nav/NavSystem.h"

#include "engine/core/Log.h"
#include "engine/nav/NavAgentComponent.h"

#include <algorithm>

namespace eng {

NavSystem::NavSystem(Engine& pEngine)
    : mField(std::make_unique<nav::RectUnionField>(nav::RectUnionField::battlefield())),
      mCrowd(std::make_unique<nav::Crowd>(*mField)) {
    mHook = pEngine.addFrameHook(FrameStage::FixedCrowd, [this](float pDt) { step(pDt); });
}

NavSystem::~NavSystem() {
    // The hook's lambda holds this, so it goes first.
    mHook.dispose();
    for (NavAgent* a : mAgents)
        if (a) {
            // Keeps a component that outlives the system from reaching back into it on release.
            a->mSystem = nullptr;
            a->mAgent = {};
        }
}

bool NavSystem::setField(std::unique_ptr<nav::NavField> pField, nav::CrowdConfig pConfig) {
    if (!pField || mCrowd->agentCount() > 0) {
        logError("NavSystem::setField: refused (no field given, or the crowd already has agents)");
        return false;
    }
    auto crowd = std::make_unique<nav::Crowd>(*pField, pConfig);
    mCrowd = std::move(crowd); // the old crowd goes before the field it steers on
    mField = std::move(pField);
    return true;
}

void NavSystem::step(float pDt) {
    mStepping = true;
    // Components added during the step land past n and wait for the next one; indices also survive
    // the vector growing.
    const size_t n = mAgents.size();
    for (size_t i = 0; i < n; ++i)
        if (NavAgent* a = mAgents[i]; a && a->isActiveAndEnabled()) a->takeTransform();
    mCrowd->step(pDt);
    for (size_t i = 0; i < n; ++i)
        if (NavAgent* a = mAgents[i]; a && a->isActiveAndEnabled()) a->giveTransform();
    mStepping = false;
    if (mHoles) {
        std::erase(mAgents, nullptr);
        mHoles = false;
    }
}

void NavSystem::add(NavAgent& pAgent) {
    pAgent.mSystem = this;
    mAgents.push_back(&pAgent);
}

void NavSystem::remove(NavAgent& pAgent) {
    auto it = std::find(mAgents.begin(), mAgents.end(), &pAgent);
    if (it == mAgents.end()) return;
    if (mStepping) {
        *it = nullptr;
        mHoles = true;
    } else {
        mAgents.erase(it);
    }
}

} // namespace eng
