// The settings reader: any text gives settings or an error, never a fault.
#include "FuzzCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    std::string error;
    const auto settings =
        Settings::parse(std::string_view(reinterpret_cast<const char*>(pData), pSize), error);
    fuzz::check(settings.has_value() || !error.empty(), "a refusal says why");
    return 0;
}
