// The time service's reply through the clock: any text is a good reply or a
// failed one; a good one is dated 2020-2100 and gives positive service seconds.
#include "FuzzCheck.h"

#include "framework/KConfig.h"
#include "framework/KGame.h"
#include "framework/TimeManager.h"
#include "sdk/LinuxNativeBridge.h"
#include "tests/testkit/FakeHttp.h"
#include "tests/testkit/HeadlessEngine.h"

#include <chrono>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    static testkit::HeadlessEngine* headless = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view) {});
        auto* h = new testkit::HeadlessEngine();
        h->engine().setHttp(std::make_unique<FakeHttp>());
        eng::VirtualDeviceClock* clock = &h->clock();
        h->engine().setNativeBridge(
            std::make_unique<LinuxNativeBridge>("", [clock] { return clock->bootMillis(); }));
        h->create("Boot").addComponent<KGame>().setUp();
        return h;
    }();
    TimeManager& clock = *KGame::Instance().getTimeManager();
    clock.onApplicationFocus(false); // forget the last reply
    clock.onServerTimeFetchResult(std::string(reinterpret_cast<const char*>(pData), pSize));
    if (clock.isServerTimeFetched()) {
        fuzz::check(clock.getCurrentServerSeconds() > 0, "a taken reply is after day zero");
        using namespace std::chrono;
        const int year = static_cast<int>(year_month_day{floor<days>(clock.getNow())}.year());
        fuzz::check(year >= TimeManager::FIRST_YEAR - 1 && year <= TimeManager::LAST_YEAR + 1,
                    "a taken reply is plausible");
    }
    headless->runFrames(1);
    return 0;
}
