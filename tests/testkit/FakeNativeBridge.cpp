/*
 * Answers static calls from settable fields. A call is matched on class, method name, JNI
 * signature and arguments together; a mismatch in any of them gives nullopt and leaves no trace in
 * the records. Tests change the fields between calls to play out a device's states.
 */
#include "tests/testkit/FakeNativeBridge.h"

#include "engine/net/UrlEncode.h"

#include <algorithm>

namespace {

// Checked before std::get<std::string>, which would throw on another type.
bool oneString(const std::vector<eng::NativeValue>& pArgs) {
    return pArgs.size() == 1 && std::holds_alternative<std::string>(pArgs[0]);
}

std::string formatLink(const std::string& pPattern, const std::string& pPackage) {
    std::string out = pPattern;
    const std::string encoded = eng::percentEncode(pPackage);
    // The search resumes behind the inserted text, so that text is never searched again:
    // "a/{0}/{0}" with "xy" becomes "a/xy/xy".
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + encoded.size())) {
        out.replace(at, 3, encoded);
    }
    return out;
}

} // namespace

bool FakeNativeBridge::findClass(const std::string& pClassPath) {
    return mClassPresent && pClassPath == HELPER_CLASS;
}

std::optional<eng::NativeValue> FakeNativeBridge::callStatic(const std::string& pClassPath,
                                                             const std::string& pMethod,
                                                             const std::string& pSignature,
                                                             const std::vector<eng::NativeValue>& pArgs) {
    if (!findClass(pClassPath)) return std::nullopt;
    // Keeps its default for the void methods, whose answer is thus a filled optional, distinct
    // from the nullopt of an unknown call.
    eng::NativeValue value;
    if (pMethod == "config" && pSignature == "(Landroid/content/Context;)V" && pArgs.size() <= 1) {
        // Nothing to set up; answers like a void method.
    } else if (pMethod == "isAppInstalled" && pSignature == "(Ljava/lang/String;)Z" && oneString(pArgs)) {
        value = mInstalled.count(std::get<std::string>(pArgs[0])) > 0;
    } else if (pMethod == "getMarketLink" && pSignature == "(Ljava/lang/String;)Ljava/lang/String;" &&
               oneString(pArgs)) {
        value = formatLink(mMarketLinkPattern, std::get<std::string>(pArgs[0]));
    } else if (pMethod == "isOnline" && pSignature == "()Z" && pArgs.empty()) {
        value = mOnline;
    } else if (pMethod == "getMillisSinceBoot2" && pSignature == "()J" && pArgs.empty()) {
        value = mBootMillis;
    } else if (pMethod == "showToast" && pSignature == "(Ljava/lang/String;)V" && oneString(pArgs)) {
        mToasts.push_back(std::get<std::string>(pArgs[0]));
    } else {
        return std::nullopt;
    }
    // Reached only by answered calls, so callCount() leaves out rejected ones.
    mCalls.push_back(pMethod);
    std::optional<eng::NativeValue> answer;
    answer.emplace(std::move(value));
    return answer;
}

void FakeNativeBridge::setInstalled(const std::string& pPackage, bool pInstalled) {
    if (pInstalled) {
        mInstalled.insert(pPackage);
    } else {
        mInstalled.erase(pPackage);
    }
}

int FakeNativeBridge::callCount(const std::string& pMethod) const {
    return static_cast<int>(std::count(mCalls.begin(), mCalls.end(), pMethod));
}
