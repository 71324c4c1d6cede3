/*
 * Reads typed fields out of one JSON object. Every read goes through find: a field that is absent
 * or null leaves the caller's value as it was, so defaults set beforehand survive, while a field
 * of the wrong type ends in fail with the field's name. The helpers toInt and toFloat decide which
 * numbers are acceptable, for single fields and array elements alike.
 */
#include "data/JsonRecord.h"

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

bool toInt(const json& pValue, int& pOut) {
    if (pValue.is_number_integer()) {
        const auto wide = pValue.get<long long>();
        // Checked in the wider type, since narrowing first would turn 3000000000 into some other
        // int unnoticed.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
        pOut = static_cast<int>(wide);
        return true;
    }
    if (pValue.is_number_float()) {
        // Writers that emit every number as a float still give whole numbers.
        const double d = pValue.get<double>();
        // Accepts 5.0 as 5 and rejects 5.5. NaN fails the first test because it differs from
        // itself, and infinity fails the range test. The cast below needs both tests, as
        // converting an out-of-range double is undefined.
        if (std::trunc(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max()) {
            return false;
        }
        pOut = static_cast<int>(d);
        return true;
    }
    return false;
}

bool toFloat(const json& pValue, float& pOut) {
    if (!pValue.is_number()) return false;
    pOut = pValue.get<float>();
    // A number too large for a float, such as 1e40, is rejected here, after pOut was already
    // written.
    return std::isfinite(pOut);
}

std::string quoted(const char* pKey) {
    return std::string("field \"") + pKey + "\"";
}

} // namespace

const json* RecordReader::find(const char* pKey) const {
    const auto it = mObject.find(pKey);
    // A null counts as absent. The returned pointer refers into mObject and is good only as long
    // as that JSON value lives.
    if (it == mObject.end() || it->is_null()) return nullptr;
    return &*it;
}

const json* RecordReader::child(const char* pKey) const {
    return find(pKey);
}

void RecordReader::read(const char* pKey, int& pOut) const {
    const json* value = find(pKey);
    if (value && !toInt(*value, pOut)) fail(quoted(pKey) + " must be a whole number");
}

void RecordReader::read(const char* pKey, float& pOut) const {
    const json* value = find(pKey);
    if (value && !toFloat(*value, pOut)) fail(quoted(pKey) + " must be a number");
}

void RecordReader::read(const char* pKey, bool& pOut) const {
    const json* value = find(pKey);
    if (!value) return;
    // Numbers are not taken as flags: 0 and 1 fail here.
    if (!value->is_boolean()) fail(quoted(pKey) + " must be true or false");
    pOut = value->get<bool>();
}

void RecordReader::read(const char* pKey, std::string& pOut) const {
    const json* value = find(pKey);
    if (!value) return;
    if (!value->is_string()) fail(quoted(pKey) + " must be a text");
    pOut = value->get<std::string>();
}

void RecordReader::read(const char* pKey, std::vector<int>& pOut) const {
    const json* value = find(pKey);
    if (!value) return;
    if (!value->is_array()) fail(quoted(pKey) + " must be an array of whole numbers");
    // Filled aside and moved over at the end, so a bad element leaves the caller's list untouched.
    // An empty array does replace it, with an empty list.
    std::vector<int> out;
    out.reserve(value->size());
    for (const json& element : *value) {
        int v = 0;
        // A null inside the array is an error, unlike a null field, while 3.0 passes as 3.
        if (!toInt(element, v)) fail(quoted(pKey) + " must be an array of whole numbers");
        out.push_back(v);
    }
    pOut = std::move(out);
}

void RecordReader::read(const char* pKey, std::vector<float>& pOut) const {
    const json* value = find(pKey);
    if (!value) return;
    if (!value->is_array()) fail(quoted(pKey) + " must be an array of numbers");
    std::vector<float> out;
    out.reserve(value->size());
    for (const json& element : *value) {
        float v = 0;
        if (!toFloat(element, v)) fail(quoted(pKey) + " must be an array of numbers");
        out.push_back(v);
    }
    pOut = std::move(out);
}

void RecordReader::read(const char* pKey, std::vector<std::string>& pOut) const {
    const json* value = find(pKey);
    if (!value) return;
    if (!value->is_array()) fail(quoted(pKey) + " must be an array of texts");
    std::vector<std::string> out;
    for (const json& element : *value) {
        // No conversion takes place, so a number among the texts is refused.
        if (!element.is_string()) fail(quoted(pKey) + " must be an array of texts");
        out.push_back(element.get<std::string>());
    }
    pOut = std::move(out);
}
