/*
 * Shared helpers that unwrap table JSON and turn numbers, times, names and prices into what the
 * player sees. Number formatting rounds in integer arithmetic and then groups the digits, while
 * reversing and shortening text work on whole UTF-8 characters so that none is cut in half. Only
 * the price colouring looks at the player data.
 */
#include "data/GameUtils.h"

#include "data/GameData.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace {

// pNumerator / pDenominator rounded to the nearest integer, halves to even.
unsigned long long divideHalfEven(unsigned long long pNumerator, unsigned long long pDenominator) {
    unsigned long long q = pNumerator / pDenominator;
    const unsigned long long r = pNumerator % pDenominator;
    const unsigned long long twice = 2 * r;
    // Compares twice the remainder with the divisor to stay in integers. On an exact half only an
    // odd quotient goes up: 25 / 10 stays 2, while 35 / 10 becomes 4.
    if (twice > pDenominator || (twice == pDenominator && (q % 2) == 1)) ++q;
    return q;
}

// "#,#.#" of a value held in tenths: the decimal only when it is not 0.
std::string withOneDecimal(unsigned long long pTenths) {
    // 12345 tenths give "1,234.5" and 1230 give "123".
    std::string text = GameUtils::groupThousands(pTenths / 10);
    if (pTenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + pTenths % 10);
    }
    return text;
}

std::string twoDigits(long long pValue) {
    // Expects a value of 0 or more; 100 and above keep all their digits.
    std::string text = std::to_string(pValue);
    if (pValue < 10) text.insert(text.begin(), '0');
    return text;
}

bool isContinuationByte(unsigned char pByte) {
    return (pByte & 0xC0) == 0x80;
}

// Splits UTF-8 text into characters: a lead byte with the continuation bytes after it.
std::vector<std::string_view> characters(std::string_view pText) {
    // The views point into pText, so the text must outlive them and stay unchanged while they are
    // used.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < pText.size()) {
        // Starting one past i takes at least one byte per round, so the loop ends even on a stray
        // continuation byte.
        std::size_t end = i + 1;
        while (end < pText.size() && isContinuationByte(static_cast<unsigned char>(pText[end])))
            ++end;
        out.push_back(pText.substr(i, end - i));
        i = end;
    }
    return out;
}

} // namespace

nlohmann::json GameUtils::dataList(std::string_view pContent, bool pHasDataField, const std::string& pFile) {
    // Both shapes are accepted whatever pHasDataField says; the flag only chooses the wording of
    // the last error.
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(pContent);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(pFile, "", std::string("not valid JSON (") + e.what() + ")");
    }
    if (root.is_array()) return root;
    if (root.is_object()) {
        const auto it = root.find("data");
        if (it != root.end() && it->is_array()) return *it;
        if (it != root.end()) throw DataError(pFile, "", "field \"data\" must be an array");
    }
    throw DataError(pFile, "",
                    pHasDataField ? "expected an object with an array \"data\""
                                  : "expected a JSON array of rows");
}

std::string GameUtils::groupThousands(unsigned long long pValue) {
    std::string digits = std::to_string(pValue);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // The first group takes the one to three digits left over, so 1234567 starts with "1" and then
    // adds ",234" and ",567". A length divisible by 3 starts with a full group, which avoids a
    // leading comma.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

std::string GameUtils::formatDollarNumber(long long pNumber) {
    // Worked on the integer itself, so the thresholds and the halves are exact.
    if (pNumber >= 100'000'000) {
        // Dividing by 100,000 gives tenths of a million: 123,456,789 becomes 1235 and shows
        // "123.5M".
        return withOneDecimal(divideHalfEven(static_cast<unsigned long long>(pNumber), 100'000)) + "M";
    }
    if (pNumber >= 1'000'000) {
        // Whole thousands here, so 1,234,567 shows "1,235K".
        return groupThousands(divideHalfEven(static_cast<unsigned long long>(pNumber), 1000)) + "K";
    }
    if (pNumber >= 10'000) {
        // Tenths of a thousand: 12,345 becomes 123 and shows "12.3K", and 10,000 shows "10K".
        return withOneDecimal(divideHalfEven(static_cast<unsigned long long>(pNumber), 100)) + "K";
    }
    if (pNumber == 0) return "0";
    if (pNumber < 0) {
        // Magnitude through unsigned arithmetic, so the lowest value has one too.
        const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(pNumber);
        // Negative numbers are never shortened: -1234567 shows "-1,234,567".
        std::string text = groupThousands(magnitude);
        text.insert(text.begin(), '-');
        return text;
    }
    return groupThousands(static_cast<unsigned long long>(pNumber));
}

std::string GameUtils::toHHMMSS(long long pMillis) {
    // A countdown that overshot (clock moved, timer late) shows zero rather
    // than texts such as "0-1".
    const long long millis = std::max(0LL, pMillis);
    const long long s = millis / 1000;
    const long long d = millis / 86'400'000;
    // Total hours, days included, so minutes and seconds can subtract them all; the days come off
    // only in the last line. For 90,061,000 ms, h is 25 and the text is "1D 01:01:01".
    const long long h = millis / 3'600'000;
    const long long m = (s - 3600 * h) / 60;
    const long long r = s - 60 * m - 3600 * h;
    if (d <= 0) return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(r);
    return std::to_string(d) + "D " + twoDigits(h - 24 * d) + ":" + twoDigits(m) + ":" + twoDigits(r);
}

void GameUtils::Reverse(std::string& pText) {
    std::vector<std::string_view> chars = characters(pText);
    std::string out;
    out.reserve(pText.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it)
        out.append(*it);
    // Replaced only now, since the views read from the old text until the loop ends.
    pText = std::move(out);
}

bool GameUtils::isASCIIString(std::string_view pText) {
    // True for empty text, which is why formatPlayerName() tests for that separately.
    return std::all_of(pText.begin(), pText.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string GameUtils::formatPlayerName(std::optional<std::string_view> pPlayerName, std::string_view pId) {
    std::string name;
    // A missing, empty or non-ASCII name falls back to the id.
    if (pPlayerName && !pPlayerName->empty() && isASCIIString(*pPlayerName)) {
        name = std::string(*pPlayerName);
    } else {
        name = "PLAYER_" + std::string(pId);
    }
    std::string out;
    std::size_t count = 0;
    for (std::string_view c : characters(name)) {
        // The limit covers the prefix too: "PLAYER_" uses 7 of the 20 characters and leaves 13 for
        // the id.
        if (count++ == 20) break;
        out.append(c);
    }
    for (char& c : out) {
        // Only a to z change, so the bytes of multi-byte characters in an id stay intact.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

void GameUtils::formatCostColor(eng::ui::Text& pLabel, int pGoldValue, int pGemValue) {
    const GameData* data = GameData::instance();
    // Missing player data counts as not affordable. The colour is set once, so call again after
    // the balance or the price changes.
    const bool affordable = data != nullptr && data->canPurchase(pGoldValue, pGemValue);
    pLabel.color = affordable ? eng::Color::white() : eng::Color{1.0f, 0.25f, 0.22f, 1};
}
