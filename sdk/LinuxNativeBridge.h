// The desktop stand-in for the app's platform helper class. It answers the
// static methods of "com/kestrix/game/util/KNative" by name and signature,
// as the phone's helper would: no other app is installed, the device is
// online, store links come from a pattern setting, the boot clock is the
// system's (or one the app gives). Cheap: a table lookup per call.
//
// It does not open links, show real toasts (they go to the log) or know any
// other helper class: those calls answer nullopt.
#pragma once

#include "engine/services/NativeBridge.h"

#include <cstdint>
#include <functional>
#include <string>

class LinuxNativeBridge final : public eng::NativeBridge {
public:
    // Milliseconds since the device booted.
    using BootClock = std::function<int64_t()>;

    static constexpr const char* HELPER_CLASS = "com/kestrix/game/util/KNative";

    // pMarketLinkPattern: the store link with "{0}" where the package name
    // goes (percent-encoded); empty answers an empty link. pBootClock: empty
    // uses systemBootMillis().
    explicit LinuxNativeBridge(std::string pMarketLinkPattern = {}, BootClock pBootClock = {});

    [[nodiscard]] bool findClass(const std::string& pClassPath) override;
    // Unknown class, method or signature, or arguments of the wrong kind: nullopt.
    std::optional<eng::NativeValue> callStatic(const std::string& pClassPath, const std::string& pMethod,
                                               const std::string& pSignature,
                                               const std::vector<eng::NativeValue>& pArgs) override;
    // The build's version code (CMake setting VT_VERSION_CODE).
    [[nodiscard]] int versionCode() override;

    // CLOCK_BOOTTIME in milliseconds: counts on while the machine sleeps and
    // ignores changes of the wall clock.
    [[nodiscard]] static int64_t systemBootMillis();
    // pPattern with every "{0}" replaced by the percent-encoded package.
    [[nodiscard]] static std::string formatMarketLink(const std::string& pPattern,
                                                      const std::string& pPackage);

private:
    // What a method takes: nothing, the app context (no desktop value; absent or empty), one string.
    enum class Args { None, Context, String };
    using Call = eng::NativeValue (LinuxNativeBridge::*)(const std::vector<eng::NativeValue>&);
    struct Method {
        const char* name;
        const char* signature;
        Args args;
        Call call;
    };
    static bool argumentsFit(Args pArgs, const std::vector<eng::NativeValue>& pValues);

    eng::NativeValue config(const std::vector<eng::NativeValue>& pArgs);
    eng::NativeValue isAppInstalled(const std::vector<eng::NativeValue>& pArgs);
    eng::NativeValue getMarketLink(const std::vector<eng::NativeValue>& pArgs);
    eng::NativeValue isOnline(const std::vector<eng::NativeValue>& pArgs);
    eng::NativeValue getMillisSinceBoot(const std::vector<eng::NativeValue>& pArgs);
    eng::NativeValue showToast(const std::vector<eng::NativeValue>& pArgs);

    static constexpr Method METHODS[] = {
        {"config", "(Landroid/content/Context;)V", Args::Context, &LinuxNativeBridge::config},
        {"isAppInstalled", "(Ljava/lang/String;)Z", Args::String, &LinuxNativeBridge::isAppInstalled},
        {"getMarketLink", "(Ljava/lang/String;)Ljava/lang/String;", Args::String,
         &LinuxNativeBridge::getMarketLink},
        {"isOnline", "()Z", Args::None, &LinuxNativeBridge::isOnline},
        {"getMillisSinceBoot2", "()J", Args::None, &LinuxNativeBridge::getMillisSinceBoot},
        {"showToast", "(Ljava/lang/String;)V", Args::String, &LinuxNativeBridge::showToast},
    };

    std::string mMarketLinkPattern;
    BootClock mBootClock;
};
