/*
 * Checks the shared helpers that turn JSON text into records and values into display text. The
 * reading tests go through a small record type and its readRecord() overload, and expect either
 * filled rows or a DataError that opens with the file name. The formatting tests are tables of
 * input and exact output, with most rows placed at a limit where the pattern or the rounding
 * changes. No state passes between the tests.
 */
#include "data/GameUtils.h"

#include <gtest/gtest.h>

namespace {

// The zeros are what a row keeps for a key it lacks.
struct Pair {
    int a = 0;
    int b = 0;
};

// readData<Pair>() is not handed this function; it finds it through the namespace of Pair, so both
// must stay in the same one.
void readRecord(const RecordReader& pReader, Pair& pOut) {
    pReader.read("a", pOut.a);
    pReader.read("b", pOut.b);
}

TEST(ReadData, BareArrayAndDataObjectReadAlike) {
    const char* bare = R"([{"a":1,"b":2},{"a":3}])";
    const char* wrapped = R"({"data":[{"a":1,"b":2},{"a":3}]})";
    // Crosses both shapes with both flag values: the flag must not decide whether a text can be
    // read.
    for (const auto& [text, hasDataField] : {std::pair{bare, false}, std::pair{wrapped, true},
                                             std::pair{wrapped, false}, std::pair{bare, true}}) {
        SCOPED_TRACE(text);
        const std::vector<Pair> rows =
            GameUtils::readData<Pair>(std::string_view(text), hasDataField, "t.json");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].a, 1);
        EXPECT_EQ(rows[0].b, 2);
        EXPECT_EQ(rows[1].a, 3);
        EXPECT_EQ(rows[1].b, 0) << "a missing key keeps the default";
    }
}

TEST(ReadData, UnknownKeysAreIgnoredAndBadShapesNameTheFile) {
    const auto rows =
        GameUtils::readData<Pair>(std::string_view(R"([{"a":5,"zzz":[1,2]}])"), false, "t.json");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].a, 5);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"[{\"a\":1}", "t.json: not valid JSON"},
        {"{\"rows\":[]}", "t.json: expected"},
        {"{\"data\":{}}", "t.json: field \"data\" must be an array"},
        {"[{\"a\":1},7]", "t.json: row 2: row is not a JSON object"},
        {"[{\"a\":\"one\"}]", "t.json: row 1: field \"a\" must be a whole number"},
        {"[{\"a\":1.5}]", "t.json: row 1: field \"a\" must be a whole number"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        try {
            (void)GameUtils::readData<Pair>(std::string_view(c.text), false, "t.json");
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(FormatDollarNumber, PatternsByMagnitude) {
    // Below 10,000 digits are only grouped, then K applies, and M from 100,000,000. The unit is
    // chosen before rounding, so 99,999,999 gives 100,000K and not 100M. Negative numbers are
    // never shortened here, and the smallest long long has no positive counterpart, so it cannot
    // simply be negated.
    const struct {
        long long number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {9999, "9,999"},
        {10000, "10K"},
        {12345, "12.3K"},
        {12350, "12.4K"}, // half of a tenth, odd neighbour below: up
        {12250, "12.2K"}, // half, even neighbour below: stays
        {999949, "999.9K"},
        {999950, "1,000K"},
        {1000000, "1,000K"},
        {2500000, "2,500K"},
        {2500500, "2,500K"}, // 2500.5 rounds to the even 2500
        {2501500, "2,502K"},
        {99999999, "100,000K"},
        {100000000, "100M"},
        {123456789, "123.5M"},
        {1234567890123, "1,234,567.9M"},
        {-5, "-5"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(GameUtils::formatDollarNumber(c.number), c.text);
    }
}

TEST(ToHHMMSS, HoursMinutesSecondsAndDays) {
    // Parts of a second are cut off, not rounded. 90,061,000 ms are 90,061 s: one day of 86,400 s
    // leaves 3,661 s, or 01:01:01.
    const struct {
        long long millis;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},           {999, "00:00:00"},
        {59000, "00:00:59"},       {3723000, "01:02:03"},
        {86399000, "23:59:59"},    {86400000, "1D 00:00:00"},
        {90061000, "1D 01:01:01"}, {1036800000, "12D 00:00:00"},
        {-1000, "00:00:00"}, // an overshot countdown shows zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millis);
        EXPECT_EQ(GameUtils::toHHMMSS(c.millis), c.text);
        EXPECT_EQ(GameUtils::getTimeString(c.millis), c.text);
    }
}

TEST(FormatPlayerName, AsciiCutAndUpperCasedOthersByTheirId) {
    // Names are cut to 20 characters and ids to 13. A missing, empty or non-ASCII name falls back
    // to the id.
    const struct {
        std::optional<std::string_view> name;
        const char* id;
        const char* text;
    } cases[] = {
        {"sergeant pepper", "17", "SERGEANT PEPPER"},
        {"abcdefghijklmnopqrstuvwxy", "1", "ABCDEFGHIJKLMNOPQRST"},
        {"Zo\xc3\xab", "42", "PLAYER_42"},
        {std::nullopt, "42", "PLAYER_42"},
        {"", "9", "PLAYER_9"},
        {std::nullopt, "1234567890123456789", "PLAYER_1234567890123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameUtils::formatPlayerName(c.name, c.id), c.text);
    }
}

TEST(TextHelpers, ReverseKeepsMultiByteCharactersWhole) {
    std::string text = "ab\xc3\xa9z";
    GameUtils::Reverse(text);
    // The literal is split because b and a are hex digits and would otherwise be read as part of
    // the escape \xa9.
    EXPECT_EQ(text, "z\xc3\xa9"
                    "ba");
    std::string empty;
    GameUtils::Reverse(empty);
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(GameUtils::isASCIIString("plain text 123"));
    EXPECT_FALSE(GameUtils::isASCIIString("caf\xc3\xa9"));
}

} // namespace
