/*
 * Turns bytes from the kernel's getrandom into integers and doubles, with GetBytes as the one
 * source and no state kept between calls.
 */
#include "framework/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

void SecureRandom::GetBytes(std::span<uint8_t> pBytes) {
    size_t done = 0;
    while (done < pBytes.size()) {
        // One call may give fewer bytes than asked for, so the loop goes on from done until the
        // span is full.
        const ssize_t n = ::getrandom(pBytes.data() + done, pBytes.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::abort(); // no entropy source at all: nothing sound to answer
        }
        done += static_cast<size_t>(n);
    }
}

void SecureRandom::GetNonZeroBytes(std::span<uint8_t> pBytes) {
    GetBytes(pBytes);
    for (auto& byte : pBytes) {
        while (byte == 0)
            GetBytes(std::span<uint8_t>(&byte, 1));
    }
}

uint64_t SecureRandom::nextU64() {
    uint64_t value = 0;
    GetBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&value), sizeof value));
    return value;
}

int SecureRandom::Next() {
    return Next(0, std::numeric_limits<int>::max());
}

int SecureRandom::Next(int pMax) {
    return pMax <= 0 ? 0 : Next(0, pMax);
}

int SecureRandom::Next(int pMin, int pMax) {
    if (pMax <= pMin) return pMin;
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, which overflows an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(pMax) - pMin);
    // Rejection keeps the draw uniform.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    // For a span of 10 the limit ends in 0, and the six draws from there up are drawn again.
    uint64_t r = nextU64();
    while (r >= limit)
        r = nextU64();
    return static_cast<int>(static_cast<int64_t>(pMin) + static_cast<int64_t>(r % span));
}

double SecureRandom::NextDouble() {
    // The shift leaves 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53
    // and never rounds up to 1.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}
