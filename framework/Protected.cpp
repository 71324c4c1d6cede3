/*
 * Keeps numbers as a mask and a masked value whose XOR is the real one. Setting a value reuses the
 * holder's mask; only loading a text replaces it. ProtectedFloat splits its number with
 * splitFourDecimals and stores the two parts in separate ProtectedLong holders, so its save text
 * is two of theirs joined by a semicolon.
 */
#include "framework/Protected.h"

#include "engine/core/Random.h"
#include "framework/internal/TextParse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Two's-complement wrap-around without signed overflow.
int wrapAdd(int pA, int pB) {
    return static_cast<int>(static_cast<uint32_t>(pA) + static_cast<uint32_t>(pB));
}
int64_t wrapAdd(int64_t pA, int64_t pB) {
    return static_cast<int64_t>(static_cast<uint64_t>(pA) + static_cast<uint64_t>(pB));
}

// Splits |pValue| into its integer part and four fraction digits, rounding
// first to seven significant digits and then, in decimal, half away from
// zero to four decimals, so 1.09f gives 1 and 900 rather than 1 and 899.
void splitFourDecimals(float pValue, int64_t& pMain, int64_t& pSub) {
    pMain = 0;
    pSub = 0;
    // NaN and the infinities are stored as 0, like zero itself.
    if (!std::isfinite(pValue) || pValue == 0.0f) return;
    const bool negative = pValue < 0.0f;
    const float magnitude = std::fabs(pValue);
    // Beyond this the fraction digits are gone in single precision anyway.
    if (magnitude >= 1.0e14f) {
        // The cap lies just below the largest int64_t, so the cast stays defined.
        const double whole = std::min(static_cast<double>(magnitude), 9.2e18);
        pMain = static_cast<int64_t>(whole) * (negative ? -1 : 1);
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 6);
    (void)ec;
    // buf holds "d.dddddde[+-]XX": seven digits D and a decimal exponent e.
    int64_t digits = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    }
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // value * 10^4 = D * 10^(exponent - 6 + 4)
    int shift = exponent - 2;
    int64_t scaled = digits;
    // The magnitude is below 1e14, so at most 11 zeros are added to seven digits and the product
    // fits 64 bits.
    if (shift >= 0) {
        while (shift-- > 0)
            scaled *= 10;
    } else if (shift < -8) {
        scaled = 0; // below 0.00005 even after rounding
    } else {
        int64_t div = 1;
        while (shift++ < 0)
            div *= 10;
        // For 1.09f, digits is 1090000 and div 100, so scaled is 10900: main 1, sub 900. For
        // 0.00125f, 1250000 over 100000 leaves 12 and half a unit, which rounds up to 13.
        const int64_t q = digits / div;
        const int64_t r = digits % div;
        scaled = q + (2 * r >= div ? 1 : 0);
    }
    pMain = scaled / 10000;
    pSub = scaled % 10000;
    if (negative) {
        pMain = -pMain;
        pSub = -pSub;
    }
}
} // namespace

// Each mask takes a draw from the logic stream, so creating one more holder shifts the later draws
// of a seeded run.
int ProtectedInteger::seedValue() {
    return eng::logicRandom().range(10, 1000);
}

// A masked value equal to its mask reads as 0. The mask must stay declared first, because members
// are initialised in declaration order.
ProtectedInteger::ProtectedInteger() : mXorValue(seedValue()), mVirtualValue(mXorValue) {}

ProtectedInteger& ProtectedInteger::setValue(int pValue) {
    mVirtualValue = setValue(pValue, mXorValue);
    return *this;
}

ProtectedInteger& ProtectedInteger::addValue(int pDelta) {
    return setValue(wrapAdd(getValue(), pDelta));
}

ProtectedLong::ProtectedLong() : mXorValue(ProtectedInteger::seedValue()), mVirtualValue(mXorValue) {}

ProtectedLong& ProtectedLong::setValue(int64_t pValue) {
    mVirtualValue = setValue(pValue, mXorValue);
    return *this;
}

ProtectedLong& ProtectedLong::addValue(int64_t pDelta) {
    return setValue(wrapAdd(getValue(), pDelta));
}

// A value of 5 under mask 12 is saved as "12,9".
std::string ProtectedLong::getSaveString() const {
    return std::to_string(mXorValue) + "," + std::to_string(mVirtualValue);
}

bool ProtectedLong::loadFromString(const std::string& pText) {
    const auto parts = vt_text::split(pText, ',');
    if (parts.size() != 2) return false;
    const auto mask = vt_text::parseInt(parts[0]);
    const auto masked = vt_text::parseLong(parts[1]);
    // Both numbers must parse before either field changes, since a new mask with an old masked
    // value would read as a different number.
    if (!mask || !masked) return false;
    mXorValue = *mask;
    mVirtualValue = *masked;
    return true;
}

float ProtectedFloat::getValue() const {
    return static_cast<float>(mSubPart.getValue()) / 10000.0f + static_cast<float>(mMainPart.getValue());
}

ProtectedFloat& ProtectedFloat::setValue(float pValue) {
    int64_t main = 0;
    int64_t sub = 0;
    splitFourDecimals(pValue, main, sub);
    mMainPart.setValue(main);
    mSubPart.setValue(sub);
    return *this;
}

std::string ProtectedFloat::getSaveString() const {
    return mMainPart.getSaveString() + ";" + mSubPart.getSaveString();
}

// Loads into copies and commits them together, so a bad second half can't leave a new main part
// beside an old fraction. The text must hold exactly one semicolon.
bool ProtectedFloat::loadFromString(const std::string& pText) {
    const size_t at = pText.find(';');
    if (at == std::string::npos || pText.find(';', at + 1) != std::string::npos) return false;
    ProtectedLong main = mMainPart;
    ProtectedLong sub = mSubPart;
    if (!main.loadFromString(pText.substr(0, at)) || !sub.loadFromString(pText.substr(at + 1))) return false;
    mMainPart = main;
    mSubPart = sub;
    return true;
}
