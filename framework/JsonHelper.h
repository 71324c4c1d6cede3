// Reading and writing bare JSON arrays of plain records (types with
// nlohmann-json from_json/to_json) through a one-member wrapper, {"array":
// [...]} or {"list": [...]}, as the game's tables are shaped. A text that
// does not read logs an error naming the record type and answers nullopt;
// no exception leaves these functions.
#pragma once

#include "engine/core/Log.h"
#include "framework/internal/TextParse.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class JsonHelper {
public:
    template <class T>
    [[nodiscard]] static std::optional<std::vector<T>> GetJsonArray(std::string_view pJson) {
        return readWrapped<T>(pJson, "array");
    }
    template <class T>
    [[nodiscard]] static std::optional<std::vector<T>> GetJsonList(std::string_view pJson) {
        return readWrapped<T>(pJson, "list");
    }
    // The bare array text, no white space.
    template <class T> [[nodiscard]] static std::string ArrayToJson(const std::vector<T>& pArray) {
        return unwrap(writeWrapped(pArray, "array"), 9);
    }
    template <class T> [[nodiscard]] static std::string ListToJson(const std::vector<T>& pList) {
        return unwrap(writeWrapped(pList, "list"), 8);
    }

private:
    template <class T>
    static std::optional<std::vector<T>> readWrapped(std::string_view pJson, const char* pMember) {
        std::string text = std::string("{\"") + pMember + "\":";
        text.append(pJson);
        text += '}';
        try {
            const auto doc = nlohmann::json::parse(text);
            return doc.at(pMember).template get<std::vector<T>>();
        } catch (const std::exception& e) {
            eng::logError(std::string("JsonHelper: cannot read a list of ") + vt_text::demangle(typeid(T)) +
                          ": " + e.what());
            return std::nullopt;
        }
    }
    template <class T> static std::string writeWrapped(const std::vector<T>& pItems, const char* pMember) {
        nlohmann::json doc = nlohmann::json::object();
        doc[pMember] = pItems;
        return doc.dump();
    }
    static std::string unwrap(const std::string& pText, size_t pPrefix) {
        return pText.substr(pPrefix, pText.size() - pPrefix - 1);
    }
};
