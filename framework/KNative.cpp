/*
 * Forwards each request to a static method of the platform helper and turns a missing or mistyped
 * answer into a plain default. Every public call but config gets the bridge through bridge(),
 * which first tries the helper's setup, so callers need no order of their own. Only the boot clock
 * has a second source.
 */
#include "framework/KNative.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <optional>
#include <vector>

namespace {
// Shared by the whole process, so a clock read every frame warns once instead of flooding the log.
bool gWarnedBootClock = false;

std::optional<eng::NativeValue> callHelper(eng::NativeBridge& pBridge, const KNative::JavaMethod& pMethod,
                                           const std::vector<eng::NativeValue>& pArgs) {
    return pBridge.callStatic(KNative::CLASS_PATH, pMethod.name, pMethod.signature, pArgs);
}

// No answer and an answer of another type both become nullopt, so callers need a single fallback.
template <class T> std::optional<T> answerOf(const std::optional<eng::NativeValue>& pAnswer) {
    if (!pAnswer) return std::nullopt;
    if (const T* value = std::get_if<T>(&*pAnswer)) return *value;
    return std::nullopt;
}
} // namespace

eng::NativeBridge* KNative::bridge() {
    // Without a current engine there is no bridge, and each caller returns its default.
    if (!eng::Engine::hasCurrent()) return nullptr;
    config();
    return &eng::Engine::current().nativeBridge();
}

void KNative::config() {
    if (!eng::Engine::hasCurrent()) return;
    if (adr_initialized) return;
    eng::NativeBridge& native = eng::Engine::current().nativeBridge();
    // Leaving before the flag is set lets a later call find a class that is not there yet.
    if (!native.findClass(CLASS_PATH)) return;
    // The desktop has no activity; the context argument stays empty.
    (void)callHelper(native, method_config, {eng::NativeValue{}});
    adr_initialized = true;
}

bool KNative::isAppInstalled(const std::string& pAppPackage) {
    eng::NativeBridge* native = bridge();
    if (!native) return false;
    return answerOf<bool>(callHelper(*native, method_isAppInstalled, {pAppPackage})).value_or(false);
}

std::string KNative::getMarketLink(const std::string& pAppPackage) {
    eng::NativeBridge* native = bridge();
    if (!native) return {};
    return answerOf<std::string>(callHelper(*native, method_getMarketLink, {pAppPackage}))
        .value_or(std::string());
}

bool KNative::isOnline() {
    eng::NativeBridge* native = bridge();
    if (!native) return false;
    return answerOf<bool>(callHelper(*native, method_isOnline, {})).value_or(false);
}

int64_t KNative::getMillisSinceBoot() {
    eng::NativeBridge* native = bridge();
    if (!native) return 0;
    // A reading of 0 is still an answer; only a missing or mistyped one falls through to the
    // device clock.
    if (const auto millis = answerOf<int64_t>(callHelper(*native, method_getBootMillis, {}))) return *millis;
    // Timers must count on something the player cannot set: the device clock's boot reading.
    if (!gWarnedBootClock) {
        gWarnedBootClock = true;
        eng::logWarning("KNative: the platform helper gives no boot clock; using the device clock's");
    }
    // An engine is certain here, since bridge() gave a pointer above.
    return eng::Engine::current().clock().bootMillis();
}

void KNative::showToast(const std::string& pMessage) {
    if (eng::NativeBridge* native = bridge()) (void)callHelper(*native, method_showToast, {pMessage});
}

int KNative::getVersionCode() {
    eng::NativeBridge* native = bridge();
    // Read from the bridge itself, not from the helper class, so it does not depend on the helper
    // being found.
    return native ? native->versionCode() : 0;
}
