/*
 * Implements how saved values change, load and turn into text. A setter stores the value and then
 * calls setDataChanged; all but ProtectedFloatData's first return early when the value is equal.
 * Constructors and the loads of the masked types write their fields directly and so don't report a
 * change, while FloatData and BoolData load through setValue and do so when the loaded value
 * differs.
 */
#include "framework/SavedValues.h"

#include "framework/internal/TextParse.h"

namespace {
int wrapAdd(int pA, int pB) {
    return static_cast<int>(static_cast<uint32_t>(pA) + static_cast<uint32_t>(pB));
}
int64_t wrapAdd(int64_t pA, int64_t pB) {
    return static_cast<int64_t>(static_cast<uint64_t>(pA) + static_cast<uint64_t>(pB));
}
} // namespace

IntegerData::IntegerData(int pId, int pDefault) : FunData(pId) {
    mDefaultValue.setValue(pDefault);
    // Uses seedValue, not setValue, so that a newly built node isn't marked as changed.
    seedValue(pDefault);
}

IntegerData& IntegerData::setValue(int pValue) {
    if (pValue == getValue()) return *this;
    seedValue(pValue);
    setDataChanged(true);
    return *this;
}

IntegerData& IntegerData::addValue(int pDelta) {
    // Wraps at the limits: 2147483647 plus 1 gives -2147483648. A delta of 0 ends in setValue's
    // equality check and changes nothing.
    return setValue(wrapAdd(getValue(), pDelta));
}

IntegerData& IntegerData::seedValue(int pValue) {
    // The mask is drawn first because the masked form is computed from it; the two fields must
    // always change together.
    mXorValue = ProtectedInteger::seedValue();
    mVirtualValue = ProtectedInteger::setValue(pValue, mXorValue);
    return *this;
}

bool IntegerData::loadFromString(const std::string& pText) {
    const auto parts = vt_text::split(pText, ',');
    if (parts.size() != 2) return false;
    const auto mask = vt_text::parseInt(parts[0]);
    const auto masked = vt_text::parseInt(parts[1]);
    // Nothing is assigned until both numbers have parsed. The text "100,103" then reads as 3,
    // under the saved mask 100 instead of a fresh one.
    if (!mask || !masked) return false;
    mXorValue = *mask;
    mVirtualValue = *masked;
    return true;
}

std::optional<std::string> IntegerData::getSaveString() const {
    return vt_text::formatIntPair(mXorValue, mVirtualValue);
}

LongData::LongData(int pId, int64_t pDefault) : FunData(pId) {
    mDefaultValue.setValue(pDefault);
    seedValue(pDefault);
}

LongData& LongData::setValue(int64_t pValue) {
    if (pValue == getValue()) return *this;
    seedValue(pValue);
    setDataChanged(true);
    return *this;
}

LongData& LongData::addValue(int64_t pDelta) {
    return setValue(wrapAdd(getValue(), pDelta));
}

LongData& LongData::seedValue(int64_t pValue) {
    mXorValue = ProtectedInteger::seedValue();
    // A drawn mask is below 1024, so only the low ten bits of the 64-bit value are altered.
    mVirtualValue = ProtectedLong::setValue(pValue, mXorValue);
    return *this;
}

bool LongData::loadFromString(const std::string& pText) {
    const auto parts = vt_text::split(pText, ',');
    if (parts.size() != 2) return false;
    const auto mask = vt_text::parseInt(parts[0]);
    const auto masked = vt_text::parseLong(parts[1]);
    if (!mask || !masked) return false;
    mXorValue = *mask;
    mVirtualValue = *masked;
    return true;
}

std::optional<std::string> LongData::getSaveString() const {
    return vt_text::formatIntPair(mXorValue, mVirtualValue);
}

FloatData& FloatData::setValue(float pValue) {
    // NaN equals nothing, so setting it marks a change even when NaN is already held.
    if (pValue == mValue) return *this;
    mValue = pValue;
    setDataChanged(true);
    return *this;
}

bool FloatData::loadFromString(const std::string& pText) {
    const auto value = vt_text::parseFloat(pText);
    if (value) setValue(*value);
    return value.has_value();
}

std::optional<std::string> FloatData::getSaveString() const {
    return vt_text::formatFloat(mValue);
}

BoolData& BoolData::setValue(bool pValue) {
    if (pValue == mValue) return *this;
    mValue = pValue;
    setDataChanged(true);
    return *this;
}

bool BoolData::loadFromString(const std::string& pText) {
    const auto value = vt_text::parseInt(pText);
    // A stored "2" loads as true and is saved again as "1".
    if (value) setValue(*value != 0);
    return value.has_value();
}

StringData& StringData::setValue(const std::string& pValue) {
    if (pValue == mValue) return *this;
    mValue = pValue;
    setDataChanged(true);
    return *this;
}

ProtectedFloatData::ProtectedFloatData(int pId, float pDefault) : FunData(pId), mDefaulValue(pDefault) {
    // Sets the inner holder directly, as this class's own setValue would mark the node.
    mProtectedFloat.setValue(pDefault);
}

ProtectedFloatData& ProtectedFloatData::setValue(float pValue) {
    // The holder keeps four decimals, so 0.12345f reads back as about 0.1235.
    mProtectedFloat.setValue(pValue);
    setDataChanged(true);
    return *this;
}

std::unique_ptr<ProtectedFloatData> ProtectedFloatData::copy() const {
    auto node = std::make_unique<ProtectedFloatData>(getId(), mDefaulValue);
    // The key is copied separately because the constructor takes only the id and the default.
    node->setKey(getKey());
    return node;
}
