// Bridge to the host platform's helper classes: static methods looked up by
// class path, method name and signature, as a JNI host would. A desktop
// stand-in answers the known methods; tests use a scripted fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using NativeValue = std::variant<std::monostate, bool, int64_t, std::string>;

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // Whether a helper class of that path is available.
    [[nodiscard]] virtual bool findClass(const std::string& pClassPath) = 0;
    // Calls a static method; nullopt when the class or method is unknown.
    virtual std::optional<NativeValue> callStatic(const std::string& pClassPath, const std::string& pMethod,
                                                  const std::string& pSignature,
                                                  const std::vector<NativeValue>& pArgs) = 0;
    // The installed app's version code (package manager).
    [[nodiscard]] virtual int versionCode() = 0;
};

} // namespace eng
