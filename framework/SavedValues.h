// The leaves of the saved value tree: one class per value type, each built
// with its id and a default, each turning its value into a save text and
// back. Integers are held and saved XOR-masked under a mask that changes on
// every change. A stored text that does not parse leaves the value (its
// default at load time) as it is, so one damaged value never stops a load.
#pragma once

#include "framework/FunData.h"
#include "framework/Protected.h"

#include <cstdint>
#include <memory>
#include <string>

class IntegerData : public FunData {
public:
    explicit IntegerData(int pId, int pDefault = 0);
    static std::unique_ptr<IntegerData> create(int pId, int pDefault = 0) {
        return std::make_unique<IntegerData>(pId, pDefault);
    }

    [[nodiscard]] int getValue() const { return mVirtualValue ^ mXorValue; }
    [[nodiscard]] int getDefaultValue() const { return mDefaultValue.getValue(); }
    // An equal value changes nothing, not even the mask.
    IntegerData& setValue(int pValue);
    // Wraps around in two's complement.
    IntegerData& addValue(int pDelta);
    // Stores the value under a fresh mask without marking the node dirty.
    IntegerData& seedValue(int pValue);

    // "mask,masked" in decimal.
    bool loadFromString(const std::string& pText) override;
    [[nodiscard]] std::optional<std::string> getSaveString() const override;
    void resetData() override { setValue(getDefaultValue()); }

private:
    int mVirtualValue = 0;
    int mXorValue = 0;
    ProtectedInteger mDefaultValue;
};

class LongData : public FunData {
public:
    explicit LongData(int pId, int64_t pDefault = 0);
    static std::unique_ptr<LongData> create(int pId, int64_t pDefault = 0) {
        return std::make_unique<LongData>(pId, pDefault);
    }

    [[nodiscard]] int64_t getValue() const { return mVirtualValue ^ static_cast<int64_t>(mXorValue); }
    [[nodiscard]] int64_t getDefaultValue() const { return mDefaultValue.getValue(); }
    LongData& setValue(int64_t pValue);
    LongData& addValue(int64_t pDelta);
    LongData& seedValue(int64_t pValue);

    bool loadFromString(const std::string& pText) override;
    [[nodiscard]] std::optional<std::string> getSaveString() const override;
    void resetData() override { setValue(getDefaultValue()); }

private:
    int64_t mVirtualValue = 0;
    int mXorValue = 0;
    ProtectedLong mDefaultValue;
};

class FloatData : public FunData {
public:
    explicit FloatData(int pId, float pDefault = 0.0f)
        : FunData(pId), mValue(pDefault), mDefaulValue(pDefault) {}
    static std::unique_ptr<FloatData> create(int pId, float pDefault = 0.0f) {
        return std::make_unique<FloatData>(pId, pDefault);
    }

    [[nodiscard]] float getValue() const { return mValue; }
    FloatData& setValue(float pValue);
    FloatData& addValue(float pDelta) { return setValue(mValue + pDelta); }

    // Up to seven significant digits, "." as the point.
    bool loadFromString(const std::string& pText) override;
    [[nodiscard]] std::optional<std::string> getSaveString() const override;
    void resetData() override { setValue(mDefaulValue); }

private:
    float mValue;
    float mDefaulValue;
};

class BoolData : public FunData {
public:
    explicit BoolData(int pId, bool pDefault = false)
        : FunData(pId), mDefaultValue(pDefault), mValue(pDefault) {}
    static std::unique_ptr<BoolData> create(int pId, bool pDefault = false) {
        return std::make_unique<BoolData>(pId, pDefault);
    }

    [[nodiscard]] bool getValue() const { return mValue; }
    BoolData& setValue(bool pValue);

    // "1" or "0"; any non-zero integer loads as true.
    bool loadFromString(const std::string& pText) override;
    [[nodiscard]] std::optional<std::string> getSaveString() const override {
        return std::string(mValue ? "1" : "0");
    }
    void resetData() override { setValue(mDefaultValue); }

private:
    bool mDefaultValue;
    bool mValue;
};

class StringData : public FunData {
public:
    explicit StringData(int pId, std::string pDefault = "")
        : FunData(pId), mValue(pDefault), mDefaultValue(std::move(pDefault)) {}
    static std::unique_ptr<StringData> create(int pId, std::string pDefault = "") {
        return std::make_unique<StringData>(pId, std::move(pDefault));
    }

    [[nodiscard]] const std::string& getValue() const { return mValue; }
    StringData& setValue(const std::string& pValue);

    // The text itself; an empty stored text counts as absent, so it reloads as the default.
    bool loadFromString(const std::string& pText) override {
        setValue(pText);
        return true;
    }
    [[nodiscard]] std::optional<std::string> getSaveString() const override { return mValue; }
    void resetData() override { setValue(mDefaultValue); }

private:
    std::string mValue;
    std::string mDefaultValue;
};

class ProtectedFloatData : public FunData {
public:
    explicit ProtectedFloatData(int pId, float pDefault = 0.0f);
    static std::unique_ptr<ProtectedFloatData> create(int pId, float pDefault = 0.0f) {
        return std::make_unique<ProtectedFloatData>(pId, pDefault);
    }

    [[nodiscard]] float getValue() const { return mProtectedFloat.getValue(); }
    // Always marks the node dirty.
    ProtectedFloatData& setValue(float pValue);
    ProtectedFloatData& addValue(float pDelta) { return setValue(getValue() + pDelta); }
    // A new node with the same id, default and key, holding the default.
    [[nodiscard]] std::unique_ptr<ProtectedFloatData> copy() const;

    bool loadFromString(const std::string& pText) override { return mProtectedFloat.loadFromString(pText); }
    [[nodiscard]] std::optional<std::string> getSaveString() const override {
        return mProtectedFloat.getSaveString();
    }
    void resetData() override { setValue(mDefaulValue); }

private:
    ProtectedFloat mProtectedFloat;
    float mDefaulValue;
};
