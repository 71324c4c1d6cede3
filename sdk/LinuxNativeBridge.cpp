/*
 * Answers the app's static helper calls on the desktop. callStatic() looks up the method name and
 * signature in METHODS, has argumentsFit() check the values against the row's argument kind, then
 * calls the row's member function. The handlers therefore read their arguments without checking
 * them again.
 */
#include "sdk/LinuxNativeBridge.h"

#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"

#include <ctime>

bool LinuxNativeBridge::argumentsFit(Args pArgs, const std::vector<eng::NativeValue>& pValues) {
    switch (pArgs) {
    case Args::None:
        return pValues.empty();
    case Args::Context:
        // A context may be left out or be one value of whatever kind, since config() ignores it.
        return pValues.size() <= 1;
    case Args::String:
        return pValues.size() == 1 && std::holds_alternative<std::string>(pValues[0]);
    }
    return false;
}

LinuxNativeBridge::LinuxNativeBridge(std::string pMarketLinkPattern, BootClock pBootClock)
    : mMarketLinkPattern(std::move(pMarketLinkPattern)), mBootClock(std::move(pBootClock)) {
    // An empty std::function would throw when getMillisSinceBoot() calls it.
    if (!mBootClock) mBootClock = &LinuxNativeBridge::systemBootMillis;
}

bool LinuxNativeBridge::findClass(const std::string& pClassPath) {
    return pClassPath == HELPER_CLASS;
}

std::optional<eng::NativeValue> LinuxNativeBridge::callStatic(const std::string& pClassPath,
                                                              const std::string& pMethod,
                                                              const std::string& pSignature,
                                                              const std::vector<eng::NativeValue>& pArgs) {
    if (pClassPath != HELPER_CLASS) return std::nullopt;
    for (const Method& method : METHODS) {
        // Name and signature must both match, so a known name with another signature ends in
        // nullopt.
        if (pMethod != method.name || pSignature != method.signature) continue;
        if (!argumentsFit(method.args, pArgs)) {
            eng::logWarning("native bridge: wrong arguments for " + pMethod + pSignature);
            return std::nullopt;
        }
        // The optional is filled even when a void method returns an empty value, so the caller can
        // tell a call that ran from nullopt.
        std::optional<eng::NativeValue> answer;
        answer.emplace((this->*method.call)(pArgs));
        return answer;
    }
    return std::nullopt;
}

eng::NativeValue LinuxNativeBridge::config(const std::vector<eng::NativeValue>&) {
    // The context has no desktop counterpart; whatever stands for it is ignored.
    return {};
}

eng::NativeValue LinuxNativeBridge::isAppInstalled(const std::vector<eng::NativeValue>&) {
    return false;
}

eng::NativeValue LinuxNativeBridge::getMarketLink(const std::vector<eng::NativeValue>& pArgs) {
    // pArgs[0] exists and is a string because this method's row asks for Args::String.
    return formatMarketLink(mMarketLinkPattern, std::get<std::string>(pArgs[0]));
}

eng::NativeValue LinuxNativeBridge::isOnline(const std::vector<eng::NativeValue>&) {
    return true;
}

eng::NativeValue LinuxNativeBridge::getMillisSinceBoot(const std::vector<eng::NativeValue>&) {
    return mBootClock();
}

eng::NativeValue LinuxNativeBridge::showToast(const std::vector<eng::NativeValue>& pArgs) {
    eng::logInfo("toast: " + std::get<std::string>(pArgs[0]));
    return {};
}

int LinuxNativeBridge::versionCode() {
    return VT_VERSION_CODE;
}

int64_t LinuxNativeBridge::systemBootMillis() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12000 + 345 = 12345.
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string LinuxNativeBridge::formatMarketLink(const std::string& pPattern, const std::string& pPackage) {
    static constexpr std::string_view SLOT = "{0}";
    const std::string encoded = eng::percentEncode(pPackage);
    std::string out;
    size_t from = 0;
    // Only the pattern is searched, never the inserted text. For "x/{0}/y" the slot is found at 2,
    // "x/" and the package are added, and the search goes on from 5; the tail "/y" follows after
    // the loop.
    for (size_t at = pPattern.find(SLOT); at != std::string::npos; at = pPattern.find(SLOT, from)) {
        out.append(pPattern, from, at - from);
        out += encoded;
        from = at + SLOT.size();
    }
    out.append(pPattern, from, std::string::npos);
    return out;
}
