// The store's cipher: the UTF-8 bytes XORed with a rolling key table, then
// standard Base64 ("+", "/", "=" padding, no line breaks). Deterministic, so
// equal keys encipher equally. It hides the profile from casual editing; it is
// not cryptography. The key tables are settings (see Settings.h), never
// constants in code. Costs one pass over the bytes and the Base64 step.
#pragma once

#include "framework/DataSaver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using KeyTable = std::vector<uint8_t>;

class GameEncryption : public IEncryption {
public:
    // The table is shared with the creator, not copied; null or empty leaves bytes unchanged.
    explicit GameEncryption(std::shared_ptr<const KeyTable> pEncrypKey) : mEncrypKey(std::move(pEncrypKey)) {}
    static std::shared_ptr<GameEncryption> create(std::shared_ptr<const KeyTable> pEncrypKey) {
        return std::make_shared<GameEncryption>(std::move(pEncrypKey));
    }

    // The empty text gives the empty text.
    [[nodiscard]] std::string encryptValue(std::string_view pText) const override;
    // nullopt for text that is not Base64 or does not decipher to UTF-8.
    [[nodiscard]] std::optional<std::string> decryptValue(std::string_view pText) const override;

    // In place: byte j ^= key[j % L] ^ (j < L ? 0 : key[(j / L) % L]). Its own inverse.
    static void xorBytes(std::span<uint8_t> pInput, std::span<const uint8_t> pKey);

private:
    std::shared_ptr<const KeyTable> mEncrypKey;
};

namespace vt_base64 {
[[nodiscard]] std::string encode(std::span<const uint8_t> pBytes);
// Strict: whole quads, the standard alphabet, padding only at the end.
[[nodiscard]] std::optional<std::vector<uint8_t>> decode(std::string_view pText);
} // namespace vt_base64

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::span<const uint8_t> pBytes);
