// The store's cipher: any text deciphers without fault, and every UTF-8 text
// comes back from a round trip unchanged.
#include "FuzzCheck.h"

#include "framework/GameEncryption.h"

#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
    static const auto cipher = GameEncryption::create(fuzz::shippedSettings().profileKeyTable);
    const std::string_view text(reinterpret_cast<const char*>(pData), pSize);
    (void)cipher->decryptValue(text);
    (void)vt_base64::decode(text);
    if (isValidUtf8(std::span(pData, pSize))) {
        const std::string enciphered = cipher->encryptValue(text);
        fuzz::check(vt_base64::decode(enciphered).has_value(), "enciphered text is Base64");
        const auto back = cipher->decryptValue(enciphered);
        fuzz::check(back.has_value() && *back == text, "round trip gives the text back");
    }
    return 0;
}
