// A headless engine for the framework's services: scripted HTTP, the desktop
// native helper reading the engine's virtual boot clock, and the class-wide
// configuration (addresses, server-date hook) reset around each test.
#pragma once

#include "framework/FetchTask.h"
#include "framework/KConfig.h"
#include "framework/KGame.h"
#include "framework/TimeManager.h"
#include "framework/TimerTask.h"
#include "sdk/LinuxNativeBridge.h"
#include "tests/testkit/FakeHttp.h"
#include "tests/testkit/HeadlessEngine.h"

#include <memory>
#include <string>

namespace fw_test {

inline void resetFrameworkConfig() {
    KConfig::setServerBase("");
    KConfig::setTimeServiceAddress("");
    KConfig::setLinkKeyTable(nullptr);
    TimeManager::setServerDateHook({});
    FetchTask::mCheated = false;
}

class Harness {
public:
    static constexpr const char* TIME_URL = "http://time.test/now";

    // pTimeAddress empty: no time service, the clock stays on the boot clock.
    explicit Harness(std::string pTimeAddress = {}, std::unique_ptr<eng::Http> pHttp = nullptr) {
        resetFrameworkConfig();
        KConfig::setTimeServiceAddress(std::move(pTimeAddress));
        if (!pHttp) {
            auto fake = std::make_unique<FakeHttp>();
            mHttp = fake.get();
            pHttp = std::move(fake);
        }
        mHeadless.engine().setHttp(std::move(pHttp));
        eng::VirtualDeviceClock* clock = &mHeadless.clock();
        mHeadless.engine().setNativeBridge(
            std::make_unique<LinuxNativeBridge>("", [clock] { return clock->bootMillis(); }));
    }
    ~Harness() { resetFrameworkConfig(); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The bootstrap object, set up as start-up does.
    KGame& boot() {
        KGame& game = mHeadless.create("Boot").addComponent<KGame>();
        game.setUp();
        return game;
    }

    [[nodiscard]] testkit::HeadlessEngine& headless() { return mHeadless; }
    [[nodiscard]] eng::Engine& engine() { return mHeadless.engine(); }
    [[nodiscard]] eng::VirtualDeviceClock& clock() { return mHeadless.clock(); }
    // Null when a real HTTP service was given.
    [[nodiscard]] FakeHttp& http() { return *mHttp; }
    void runFrames(int pCount) { mHeadless.runFrames(pCount); }
    void runFor(double pSeconds) { mHeadless.runFor(pSeconds); }

private:
    testkit::HeadlessEngine mHeadless;
    FakeHttp* mHttp = nullptr;
};

} // namespace fw_test
