/*
 * Checks that percentEncode keeps letters, digits and -._~ and turns the other bytes tried, NUL
 * included, into % and two uppercase hex digits, so a space gives %20.
 */
#include "engine/net/UrlEncode.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncode, KeepsUnreservedAndEncodesEverythingElse) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"x=1&y=2?#/%", "x%3D1%26y%3D2%3F%23%2F%25"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\xFF", 2), "%00%FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(eng::percentEncode(c.in), c.out);
    }
}

} // namespace
