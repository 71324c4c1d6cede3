// Small static helpers of the game: reading a JSON list of plain records
// through Wrap<T>, and the texts of numbers, times and player names. Every
// gold and gem text goes through formatDollarNumber. Number texts use the
// invariant "." and "," and round halves to the even neighbour. Nothing here
// keeps state; reading throws DataError for a text that cannot be used.
#pragma once

#include "data/DataError.h"
#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {
class Text;
}

// The record through which a list is read: one field "data".
template <class T> struct Wrap { std::vector<T> data; };

class GameUtils {
public:
    // Reads a list of T. A bare array is read as {"data": array}; an object
    // with "data" is read as it stands. pHasDataField says which of the two
    // the caller expects; both shapes read alike, so an asset re-saved in the
    // other shape still loads. Throws DataError naming the file and the row.
    template <class T>
    [[nodiscard]] static std::vector<T> readData(const TextAsset& pAsset, bool pHasDataField) {
        return readData<T>(pAsset.text, pHasDataField, pAsset.name);
    }
    template <class T>
    [[nodiscard]] static std::vector<T> readData(std::string_view pContent, bool pHasDataField,
                                                 const std::string& pFile = {}) {
        const nlohmann::json list = dataList(pContent, pHasDataField, pFile);
        std::vector<T> out;
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_object())
                throw DataError(pFile, DataError::rowName(i), "row is not a JSON object");
            T item{};
            readRecord(RecordReader(list[i], pFile, DataError::rowName(i)), item);
            out.push_back(std::move(item));
        }
        return out;
    }

    // The array under "data" after the wrapping rule. Throws DataError.
    [[nodiscard]] static nlohmann::json dataList(std::string_view pContent, bool pHasDataField,
                                                 const std::string& pFile);

    // 0 -> "0", 9999 -> "9,999", 12345 -> "12.3K", 2500000 -> "2,500K",
    // 123456789 -> "123.5M"; negative numbers are grouped in full ("-1,234,567").
    [[nodiscard]] static std::string formatDollarNumber(long long pNumber);
    // Colours a price label white when the player can pay it, else red.
    static void formatCostColor(eng::ui::Text& pLabel, int pGoldValue, int pGemValue);
    // "HH:MM:SS", or "dD HH:MM:SS" from one day on. A negative duration shows as zero.
    [[nodiscard]] static std::string toHHMMSS(long long pMillis);
    [[nodiscard]] static std::string getTimeString(long long pMillis) { return toHHMMSS(pMillis); }
    // Reverses the characters in place (whole UTF-8 sequences, never bytes of one).
    static void Reverse(std::string& pText);
    [[nodiscard]] static bool isASCIIString(std::string_view pText);
    // A missing, empty or non-ASCII name becomes "PLAYER_" + pId; the result is
    // cut to its first 20 characters and upper-cased.
    [[nodiscard]] static std::string formatPlayerName(std::optional<std::string_view> pPlayerName,
                                                      std::string_view pId);

    // Decimal digits of a magnitude with "," between groups of three.
    [[nodiscard]] static std::string groupThousands(unsigned long long pValue);
};
