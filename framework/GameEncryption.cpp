/*
 * Text is enciphered by copying its bytes, XORing them with the key table and writing the result
 * as Base64; deciphering runs the same steps backwards and ends with a UTF-8 check. Both Base64
 * lookup tables are computed at compile time from one alphabet, so the two directions cannot drift
 * apart.
 */
#include "framework/GameEncryption.h"

#include <array>
#include <cstring>

namespace vt_base64 {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character's byte to its 6-bit value. Bytes outside the alphabet stay -1, "=" among them,
// which is how decode refuses misplaced padding.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto DECODE = makeDecodeTable();

// The two characters of every 12-bit group, so three bytes take two lookups.
constexpr std::array<std::array<char, 2>, 4096> makePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = {ALPHABET[i >> 6], ALPHABET[i & 63]};
    return table;
}
constexpr auto PAIRS = makePairTable();
} // namespace

std::string encode(std::span<const uint8_t> pBytes) {
    // Filling with "=" first means the tail below writes only real characters: 4 bytes give (4 +
    // 2) / 3 * 4 = 8 characters, of which the last two keep the filler.
    std::string out((pBytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const uint8_t* in = pBytes.data();
    const uint8_t* const whole = in + pBytes.size() / 3 * 3;
    for (; in != whole; in += 3, o += 4) {
        const uint32_t v = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
        // For the bytes 4D 61 6E, v is 0x4D616E: the upper half 0x4D6 gives "TW" and the lower
        // half 0x16E gives "Fu".
        std::memcpy(o, PAIRS[v >> 12].data(), 2);
        std::memcpy(o + 2, PAIRS[v & 0xFFF].data(), 2);
    }
    const size_t rest = pBytes.size() % 3;
    if (rest > 0) {
        uint32_t v = uint32_t{in[0]} << 16;
        if (rest == 2) v |= uint32_t{in[1]} << 8;
        o[0] = ALPHABET[(v >> 18) & 63];
        o[1] = ALPHABET[(v >> 12) & 63];
        if (rest == 2) o[2] = ALPHABET[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::vector<uint8_t>> decode(std::string_view pText) {
    if (pText.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(pText.size() / 4 * 3);
    for (size_t i = 0; i < pText.size(); i += 4) {
        const bool last = i + 4 == pText.size();
        int pad = 0;
        // Padding counts only in the last quad and only from its end. Any other "=" reaches the
        // table lookup and fails there.
        if (last && pText[i + 3] == '=') pad = pText[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int8_t d = DECODE[static_cast<uint8_t>(pText[i + static_cast<size_t>(k)])];
            if (d < 0) return std::nullopt;
            // The four characters fill bits 23 to 0 from the top, with shifts of 18, 12, 6 and 0.
            v |= static_cast<uint32_t>(d) << (18 - 6 * k);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

} // namespace vt_base64

bool isValidUtf8(std::span<const uint8_t> pBytes) {
    size_t i = 0;
    while (i < pBytes.size()) {
        const uint8_t c = pBytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t need = 0;
        uint32_t cp = 0;
        // The smallest code point that needs this sequence length. C0 80 decodes to 0, below 0x80,
        // and is refused as overlong.
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            need = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            need = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            need = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + need, so a sequence cut off by the end is refused
        // before it is read.
        if (i + need >= pBytes.size()) return false;
        for (size_t k = 1; k <= need; ++k) {
            const uint8_t cc = pBytes[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += need + 1;
    }
    return true;
}

void GameEncryption::xorBytes(std::span<uint8_t> pInput, std::span<const uint8_t> pKey) {
    const size_t keyLength = pKey.size();
    if (keyLength == 0) return;
    // Pass p over the key adds key[p % L]; the first pass adds nothing.
    size_t pass = 0;
    for (size_t start = 0; start < pInput.size(); start += keyLength, ++pass) {
        // With the key {1, 2}, five bytes are XORed with 1, 2, then 3, 0, then 0. The mask depends
        // on position alone, so a second run restores the input.
        const uint8_t extra = pass == 0 ? 0 : pKey[pass % keyLength];
        const size_t end = std::min(pInput.size(), start + keyLength);
        for (size_t j = start; j < end; ++j)
            pInput[j] ^= static_cast<uint8_t>(pKey[j - start] ^ extra);
    }
}

std::string GameEncryption::encryptValue(std::string_view pText) const {
    if (pText.empty()) return {};
    // Saves encipher hundreds of short values: keep them off the heap.
    uint8_t local[512];
    std::vector<uint8_t> large;
    // Views whichever buffer is in use, so both are declared outside the branch and outlive it.
    std::span<uint8_t> bytes;
    if (pText.size() <= sizeof local) {
        bytes = std::span<uint8_t>(local, pText.size());
    } else {
        large.resize(pText.size());
        bytes = large;
    }
    std::memcpy(bytes.data(), pText.data(), pText.size());
    if (mEncrypKey) xorBytes(bytes, *mEncrypKey);
    return vt_base64::encode(bytes);
}

std::optional<std::string> GameEncryption::decryptValue(std::string_view pText) const {
    auto bytes = vt_base64::decode(pText);
    if (!bytes) return std::nullopt;
    if (mEncrypKey) xorBytes(*bytes, *mEncrypKey);
    // Base64 that reads well can still decipher to broken text, for instance under another key
    // table.
    if (!isValidUtf8(*bytes)) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}
