// A whole engine for tests, on fakes: memory prefs, a virtual device clock,
// memory resources over the source tree's assets (its content root), offline HTTP, a recording URL
// opener. It is Engine::current() while it lives, seeds the random streams, and
// steps frames through a HeadlessRunner (1/60 s each, clock advanced with them).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "tests/testkit/HeadlessLog.h"

#include <cstdint>
#include <functional>
#include <string>

namespace testkit {

class HeadlessEngine {
public:
    explicit HeadlessEngine(uint32_t pSeed = 1);
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    [[nodiscard]] eng::Engine& engine() { return mEngine; }
    [[nodiscard]] eng::VirtualDeviceClock& clock() { return *mClock; }
    [[nodiscard]] eng::MemoryPrefs& prefs() { return *mPrefs; }
    [[nodiscard]] eng::MemoryResources& resources() { return *mResources; }
    [[nodiscard]] eng::RecordingUrlOpener& urls() { return *mUrls; }
    [[nodiscard]] eng::HeadlessRunner& runner() { return mRunner; }

    void runFrames(int pCount) { mRunner.runFrames(pCount); }
    void runFor(double pSeconds) { mRunner.runFor(pSeconds); }
    bool runUntil(const std::function<bool()>& pDone, int pMaxFrames) {
        return mRunner.runUntil(pDone, pMaxFrames);
    }

    // A new object in the active scene (or under pParent).
    eng::GameObject& create(std::string pName, eng::GameObject* pParent = nullptr);
    // A new object in the template store.
    eng::GameObject& createTemplate(std::string pName);

private:
    eng::Engine mEngine;
    eng::VirtualDeviceClock* mClock;
    eng::MemoryPrefs* mPrefs;
    eng::MemoryResources* mResources;
    eng::RecordingUrlOpener* mUrls;
    eng::HeadlessRunner mRunner;
};

// A world point's window pixel (origin bottom left) through the main camera.
[[nodiscard]] eng::Vec2 screenPixelOf(eng::Engine& pEngine, eng::Vec3 pWorld);

} // namespace testkit
