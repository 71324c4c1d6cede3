// The bridge to the app's platform helper class "com/kestrix/game/util/KNative":
// the boot clock, the network state, store links, toasts and the app's
// version code. Every call goes through the engine's NativeBridge by class
// path, method name and signature; the first call sets the helper up
// (config), once per process. Each call is one table lookup in the bridge, cheap enough per frame.
//
// Where the bridge does not know the helper (no platform helper at all), the
// boot clock falls back to the engine's device clock, so time still counts;
// the other calls answer false, an empty text or nothing.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class NativeBridge;
}

class KNative {
public:
    static constexpr const char* CLASS_PATH = "com/kestrix/game/util/KNative";

    struct JavaMethod {
        const char* name;
        const char* signature;
    };
    static constexpr JavaMethod method_config{"config", "(Landroid/content/Context;)V"};
    static constexpr JavaMethod method_isAppInstalled{"isAppInstalled", "(Ljava/lang/String;)Z"};
    static constexpr JavaMethod method_getMarketLink{"getMarketLink",
                                                     "(Ljava/lang/String;)Ljava/lang/String;"};
    static constexpr JavaMethod method_isOnline{"isOnline", "()Z"};
    static constexpr JavaMethod method_getBootMillis{"getMillisSinceBoot2", "()J"};
    static constexpr JavaMethod method_showToast{"showToast", "(Ljava/lang/String;)V"};

    // Sets the helper up once: finds the class, then calls its config. Without
    // the class nothing is marked, and the next call tries again.
    static void config();
    [[nodiscard]] static bool isAppInstalled(const std::string& pAppPackage);
    // The store link of the package; empty when the helper gives none.
    [[nodiscard]] static std::string getMarketLink(const std::string& pAppPackage);
    [[nodiscard]] static bool isOnline();
    // Milliseconds since the device booted: counts through sleep, ignores
    // changes of the wall clock, starts near 0 again after a reboot.
    [[nodiscard]] static int64_t getMillisSinceBoot();
    static void showToast(const std::string& pMessage);
    [[nodiscard]] static int getVersionCode();

    static inline bool adr_initialized = false;

private:
    [[nodiscard]] static eng::NativeBridge* bridge();
};
