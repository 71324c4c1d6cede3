// A scripted eng::NativeBridge for tests. It answers the helper class's
// methods like the desktop stand-in, but every answer is settable: the boot
// clock (advance it, or reboot so the reading drops to near 0), the network
// state, installed apps, the store link pattern, the version code, and
// whether the helper class exists at all. Calls and toasts are recorded.
#pragma once

#include "engine/services/NativeBridge.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class FakeNativeBridge final : public eng::NativeBridge {
public:
    static constexpr const char* HELPER_CLASS = "com/kestrix/game/util/KNative";
    // An hour since boot, so that a reboot visibly drops the reading.
    static constexpr int64_t DEFAULT_BOOT_MILLIS = 3'600'000;

    [[nodiscard]] bool findClass(const std::string& pClassPath) override;
    std::optional<eng::NativeValue> callStatic(const std::string& pClassPath, const std::string& pMethod,
                                               const std::string& pSignature,
                                               const std::vector<eng::NativeValue>& pArgs) override;
    [[nodiscard]] int versionCode() override { return mVersionCode; }

    void setBootMillis(int64_t pMillis) { mBootMillis = pMillis; }
    void advanceBootMillis(int64_t pMillis) { mBootMillis += pMillis; }
    // The device restarts: the boot clock starts again from pMillisSinceBoot.
    void reboot(int64_t pMillisSinceBoot = 0) { mBootMillis = pMillisSinceBoot; }
    [[nodiscard]] int64_t bootMillis() const { return mBootMillis; }

    void setOnline(bool pOnline) { mOnline = pOnline; }
    void setInstalled(const std::string& pPackage, bool pInstalled);
    // "{0}" stands for the package, as in the desktop stand-in.
    void setMarketLinkPattern(std::string pPattern) { mMarketLinkPattern = std::move(pPattern); }
    void setVersionCode(int pCode) { mVersionCode = pCode; }
    // Without the class, findClass answers false and every call nullopt.
    void setHelperClassPresent(bool pPresent) { mClassPresent = pPresent; }

    // Names of the methods called and answered, in order.
    [[nodiscard]] const std::vector<std::string>& calls() const { return mCalls; }
    [[nodiscard]] int callCount(const std::string& pMethod) const;
    [[nodiscard]] const std::vector<std::string>& toasts() const { return mToasts; }

private:
    int64_t mBootMillis = DEFAULT_BOOT_MILLIS;
    bool mOnline = true;
    std::set<std::string> mInstalled;
    std::string mMarketLinkPattern = "https://store.example/app/{0}";
    int mVersionCode = VT_VERSION_CODE;
    bool mClassPresent = true;
    std::vector<std::string> mCalls;
    std::vector<std::string> mToasts;
};
