// Reading plain records from JSON objects: a key names a field, a missing key
// (or null) keeps the field's default, an unknown key is ignored. A value of
// the wrong kind is a DataError naming the file, the row and the key, so a
// typing mistake in a table is caught at load rather than read as 0.
#pragma once

#include "data/DataError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class RecordReader {
public:
    RecordReader(const nlohmann::json& pObject, const std::string& pFile, std::string pWhere)
        : mObject(pObject), mFile(pFile), mWhere(std::move(pWhere)) {}

    void read(const char* pKey, int& pOut) const;
    void read(const char* pKey, float& pOut) const;
    void read(const char* pKey, bool& pOut) const;
    void read(const char* pKey, std::string& pOut) const;
    void read(const char* pKey, std::vector<int>& pOut) const;
    void read(const char* pKey, std::vector<float>& pOut) const;
    void read(const char* pKey, std::vector<std::string>& pOut) const;

    // The object held under pKey, or null when it is absent.
    [[nodiscard]] const nlohmann::json* child(const char* pKey) const;

    [[nodiscard]] const std::string& file() const { return mFile; }
    [[nodiscard]] const std::string& where() const { return mWhere; }
    [[noreturn]] void fail(const std::string& pProblem) const { throw DataError(mFile, mWhere, pProblem); }

private:
    [[nodiscard]] const nlohmann::json* find(const char* pKey) const;

    const nlohmann::json& mObject;
    const std::string& mFile;
    std::string mWhere;
};
