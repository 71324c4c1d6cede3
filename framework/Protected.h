// Masked in-memory numbers: a value is held XOR-masked with a small random
// mask (10..999 from the logic random stream), so it never sits in memory in
// plain form. Costs one XOR per read and a draw per mask. These holders have
// no persistence of their own; the saved value types build on them.
#pragma once

#include <cstdint>
#include <string>

class ProtectedInteger {
public:
    ProtectedInteger();
    static ProtectedInteger create() { return ProtectedInteger(); }

    [[nodiscard]] int getValue() const { return mVirtualValue ^ mXorValue; }
    ProtectedInteger& setValue(int pValue);
    ProtectedInteger& addValue(int pDelta);

    // Value of a masked value under its mask, and the masked form of a value.
    [[nodiscard]] static int getValue(int pVirtualValue, int pXorValue) { return pVirtualValue ^ pXorValue; }
    [[nodiscard]] static int setValue(int pValue, int pXorValue) { return pValue ^ pXorValue; }
    // A fresh mask in [10, 1000).
    [[nodiscard]] static int seedValue();

private:
    int mXorValue;
    int mVirtualValue;
};

class ProtectedLong {
public:
    ProtectedLong();
    static ProtectedLong create() { return ProtectedLong(); }

    [[nodiscard]] int64_t getValue() const { return mVirtualValue ^ static_cast<int64_t>(mXorValue); }
    ProtectedLong& setValue(int64_t pValue);
    ProtectedLong& addValue(int64_t pDelta);

    // "mask,masked"; loading a text that does not parse keeps the value.
    [[nodiscard]] std::string getSaveString() const;
    bool loadFromString(const std::string& pText);

    // The mask is sign-extended to 64 bits; masks are positive, so the high word is untouched.
    [[nodiscard]] static int64_t getValue(int64_t pVirtualValue, int pXorValue) {
        return pVirtualValue ^ static_cast<int64_t>(pXorValue);
    }
    [[nodiscard]] static int64_t setValue(int64_t pValue, int pXorValue) {
        return pValue ^ static_cast<int64_t>(pXorValue);
    }

private:
    int mXorValue;
    int64_t mVirtualValue;
};

// A float kept as a masked integer part and four masked fraction digits.
// Meant for values within the 64-bit integer range; a negative value keeps
// its sign in both parts, so -1.5 reads back -1.5.
class ProtectedFloat {
public:
    static ProtectedFloat create() { return ProtectedFloat(); }

    [[nodiscard]] float getValue() const;
    ProtectedFloat& setValue(float pValue);
    ProtectedFloat& addValue(float pDelta) { return setValue(getValue() + pDelta); }

    // "mask,masked main;mask,masked sub"; loading a text that does not parse keeps the value.
    [[nodiscard]] std::string getSaveString() const;
    bool loadFromString(const std::string& pText);

private:
    ProtectedLong mMainPart;
    ProtectedLong mSubPart;
};
