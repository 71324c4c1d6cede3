// Saved lists: the elements' texts joined by "," (no trailing comma; an
// empty list gives the empty text). A list starts empty; its default value is
// the filler and the out-of-range answer, not an element. A stored text with
// a piece that does not parse leaves the list as it is.
#pragma once

#include "framework/FunData.h"
#include "framework/internal/TextParse.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Holds the elements in memory and turns them into one comma-joined text and back. Subclasses
// supply the two element conversions, parserValue and appendElement, which must mirror each other.
// The mutating methods mark the data changed, but writing through the reference from getValues()
// does not, so such a caller has to call setDataChanged itself.
template <class T> class ListData : public FunData {
public:
    // The default is only stored; the list itself stays empty.
    ListData(int pId, T pDefault) : FunData(pId), mDefaultValue(std::move(pDefault)) {}

    // Gives the first match or -1, comparing with ==. For floats that means exact equality, so a
    // recomputed value may not be found.
    [[nodiscard]] int getIndexOf(const T& pValue) const {
        const auto it = std::find(mValueList.begin(), mValueList.end(), pValue);
        return it == mValueList.end() ? -1 : static_cast<int>(it - mValueList.begin());
    }
    // The default value for an index outside the list.
    [[nodiscard]] T getValueAt(int pIndex) const {
        if (pIndex < 0 || pIndex >= count()) return mDefaultValue;
        return mValueList[static_cast<size_t>(pIndex)];
    }
    // Replaces element pIndex, or pads with the default up to pIndex - 1 and appends.
    // A negative index does nothing.
    ListData& setValueAt(int pIndex, const T& pValue) {
        if (pIndex < 0) return *this;
        if (pIndex < count()) {
            mValueList[static_cast<size_t>(pIndex)] = pValue;
        } else {
            // With the list {4} and default 0, setting index 3 to 9 first pads to {4, 0, 0} and
            // then appends, giving {4, 0, 0, 9}. When the index equals the count, the resize
            // changes nothing and the value is simply appended.
            mValueList.resize(static_cast<size_t>(pIndex), mDefaultValue);
            mValueList.push_back(pValue);
        }
        setDataChanged(true);
        return *this;
    }
    ListData& addValue(const T& pValue) {
        mValueList.push_back(pValue);
        setDataChanged(true);
        return *this;
    }
    // Only a valid index removes (and marks dirty).
    ListData& removeValueAt(int pIndex) {
        // Returning before the erase also keeps an invalid index from marking the data changed.
        if (pIndex < 0 || pIndex >= count()) return *this;
        mValueList.erase(mValueList.begin() + pIndex);
        setDataChanged(true);
        return *this;
    }
    // Marks the data changed even when the list was already empty.
    ListData& clearValue() {
        mValueList.clear();
        setDataChanged(true);
        return *this;
    }
    [[nodiscard]] bool containValue(const T& pValue) const { return getIndexOf(pValue) >= 0; }
    // The cast to int keeps comparisons with the signed index parameters free of unsigned
    // conversion, where -1 would turn into a huge number.
    [[nodiscard]] int count() const { return static_cast<int>(mValueList.size()); }
    // The live list.
    [[nodiscard]] std::vector<T>& getValues() { return mValueList; }
    [[nodiscard]] const std::vector<T>& getValues() const { return mValueList; }
    // A copy, so the caller may change it without touching the saved list.
    [[nodiscard]] std::vector<T> toArray() const { return mValueList; }
    ListData& copy(const ListData& pOther) {
        // Copying from itself would clear the source before it is read. The default value is not
        // taken over from the other list.
        if (&pOther == this) return *this;
        mValueList.clear();
        mValueList.insert(mValueList.end(), pOther.mValueList.begin(), pOther.mValueList.end());
        setDataChanged(true);
        return *this;
    }
    [[nodiscard]] const T& getDefaultValue() const { return mDefaultValue; }

    void deleteData() override {
        // The elements in memory go as well, so the object does not keep values whose stored data
        // is deleted.
        clearValue();
        FunData::deleteData();
    }
    // An empty text keeps the list; otherwise every piece must parse, or nothing changes.
    bool loadFromString(const std::string& pText) override {
        if (pText.empty()) return true;
        // Pieces collect in a separate list that replaces the old one only at the end. For "1,2,x"
        // in an integer list, the third piece fails and the earlier elements remain.
        std::vector<T> parsed;
        for (const auto piece : vt_text::split(pText, ',')) {
            auto value = parserValue(std::string(piece));
            if (!value) return false;
            parsed.push_back(std::move(*value));
        }
        // Loading does not mark the data changed, because the list now matches the stored text.
        mValueList = std::move(parsed);
        return true;
    }
    [[nodiscard]] std::optional<std::string> getSaveString() const override {
        std::string text;
        // Eight characters per element is only a starting size; the text grows when elements are
        // longer.
        text.reserve(mValueList.size() * 8);
        for (size_t i = 0; i < mValueList.size(); ++i) {
            // The comma goes before every element but the first, which leaves none at the end: {1,
            // 2, 3} becomes "1,2,3".
            if (i != 0) text += ',';
            appendElement(text, mValueList[i]);
        }
        return text;
    }
    // Reset means an empty list, not a list holding the default value.
    void resetData() override { clearValue(); }

    // One element's text to a value; nullopt when it does not parse.
    [[nodiscard]] virtual std::optional<T> parserValue(const std::string& pText) const = 0;

protected:
    // Appends one element without a separator. The text must be readable by parserValue and hold
    // no comma, since loading splits at each one.
    virtual void appendElement(std::string& pText, const T& pValue) const = 0;

    // Removes every element equal to pValue.
    ListData& removeEqual(const T& pValue) {
        // std::remove moves the kept elements forward and returns the new end: removing 3 from {3,
        // 5, 3} leaves 5 in front and an end of 1, and the erase drops the rest.
        const auto end = std::remove(mValueList.begin(), mValueList.end(), pValue);
        // No match leaves the changed mark as it was.
        if (end == mValueList.end()) return *this;
        mValueList.erase(end, mValueList.end());
        setDataChanged(true);
        return *this;
    }

private:
    std::vector<T> mValueList;
    T mDefaultValue;
};

// Whole numbers saved through a joining helper in one call, so saving bypasses the
// element-by-element loop of the base class.
class ListIntegerData : public ListData<int> {
public:
    explicit ListIntegerData(int pId, int pDefault = 0) : ListData(pId, pDefault) {}
    static std::unique_ptr<ListIntegerData> create(int pId, int pDefault = 0) {
        return std::make_unique<ListIntegerData>(pId, pDefault);
    }
    ListIntegerData& removeValue(int pValue) {
        removeEqual(pValue);
        return *this;
    }
    [[nodiscard]] std::optional<int> parserValue(const std::string& pText) const override {
        return vt_text::parseInt(pText);
    }
    // The result has to stay in the comma-separated form that loadFromString splits.
    [[nodiscard]] std::optional<std::string> getSaveString() const override {
        return vt_text::joinInts(getValues());
    }

protected:
    void appendElement(std::string& pText, const int& pValue) const override {
        vt_text::appendInt(pText, pValue);
    }
};

// The 64-bit counterpart of the integer list, for values beyond the range of int; it offers no
// removal by value.
class ListLongData : public ListData<int64_t> {
public:
    explicit ListLongData(int pId, int64_t pDefault = 0) : ListData(pId, pDefault) {}
    static std::unique_ptr<ListLongData> create(int pId, int64_t pDefault = 0) {
        return std::make_unique<ListLongData>(pId, pDefault);
    }
    [[nodiscard]] std::optional<int64_t> parserValue(const std::string& pText) const override {
        return vt_text::parseLong(pText);
    }
    [[nodiscard]] std::optional<std::string> getSaveString() const override {
        return vt_text::joinInts(getValues());
    }

protected:
    void appendElement(std::string& pText, const int64_t& pValue) const override {
        vt_text::appendInt(pText, pValue);
    }
};

// Elements must not contain ",".
class ListStringData : public ListData<std::string> {
public:
    explicit ListStringData(int pId, std::string pDefault = "") : ListData(pId, std::move(pDefault)) {}
    static std::unique_ptr<ListStringData> create(int pId, std::string pDefault = "") {
        return std::make_unique<ListStringData>(pId, std::move(pDefault));
    }
    ListStringData& removeValue(const std::string& pValue) {
        removeEqual(pValue);
        return *this;
    }
    // Any text is a valid element, so loading a string list cannot fail on a piece.
    [[nodiscard]] std::optional<std::string> parserValue(const std::string& pText) const override {
        return pText;
    }

protected:
    void appendElement(std::string& pText, const std::string& pValue) const override { pText += pValue; }
};

// Floats use the base class's save loop, with formatFloat writing each element and parseFloat
// reading it back.
class FloatArrayString : public ListData<float> {
public:
    explicit FloatArrayString(int pId, float pDefault = 0.0f) : ListData(pId, pDefault) {}
    static std::unique_ptr<FloatArrayString> create(int pId, float pDefault = 0.0f) {
        return std::make_unique<FloatArrayString>(pId, pDefault);
    }
    [[nodiscard]] std::optional<float> parserValue(const std::string& pText) const override {
        return vt_text::parseFloat(pText);
    }

protected:
    void appendElement(std::string& pText, const float& pValue) const override {
        pText += vt_text::formatFloat(pValue);
    }
};
