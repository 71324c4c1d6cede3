/*
 * Checks the framework's small helpers: random draws, number lists, JSON arrays, plane geometry
 * and the text form of the link key. Draws are repeated and judged by their range or by the set of
 * values seen, while the geometry runs through tables of named cases. The fixture seeds the shared
 * logic generator before each test, so draws from it repeat from run to run. The last test changes
 * KConfig's class-wide state and has to put it back before it ends.
 */
#include "engine/core/Random.h"
#include "framework/Config.h"
#include "framework/Extend.h"
#include "framework/JsonHelper.h"
#include "framework/KConfig.h"
#include "framework/MathUtils.h"
#include "framework/SecureRandom.h"
#include "framework/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>

namespace {

class Helpers : public ::testing::Test {
protected:
    void SetUp() override { eng::seedRandom(99); }
};

TEST_F(Helpers, WeightedDrawNeverPicksAZeroWeight) {
    // The answer is an index and not a weight: only position 1 can be drawn here, so all 200 draws
    // must give 1.
    const std::vector<int> single{0, 5, 0};
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Extend::randomChance(single), 1);
    // With a total weight of zero there is nothing to draw, and -1 says so for a list of zeros and
    // for an empty one alike.
    EXPECT_EQ(Extend::randomChance(std::vector<int>{0, 0, 0}), -1);
    EXPECT_EQ(Extend::randomChance(std::vector<int>{}), -1);
    std::set<int> seen;
    // Index 0 has one chance in four and index 2 three in four, so 400 draws practically must show
    // both, and index 1 must stay out.
    for (int i = 0; i < 400; ++i)
        seen.insert(Extend::randomChance(std::vector<int>{1, 0, 3}));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST_F(Helpers, RandomElementRefusesAnEmptyListAndDrawsNothingForOne) {
    EXPECT_EQ(Extend::random(std::vector<int>{}), std::nullopt);
    // This copies the generator's state. If the call below drew a number, the real generator would
    // be one step ahead and the two next values would differ.
    eng::Random before = eng::logicRandom();
    EXPECT_EQ(Extend::random(std::vector<int>{42}), 42);
    EXPECT_EQ(before.nextU32(), eng::logicRandom().nextU32()) << "a single element consumes no draw";
    std::set<int> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(*Extend::random(std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Helpers, NumberListTextsAndSearch) {
    // An empty text gives null and not an empty list, and one empty or unreadable part makes the
    // whole text fail.
    EXPECT_EQ(Extend::ToArrayFormat("", ','), std::nullopt);
    EXPECT_EQ(Extend::ToArrayFormat("1,2", ','), (std::vector<int>{1, 2}));
    EXPECT_EQ(Extend::ToArrayFormat("7|-3", '|'), (std::vector<int>{7, -3}));
    EXPECT_EQ(Extend::ToArrayFormat("1,,2", ','), std::nullopt);
    EXPECT_EQ(Extend::ToArrayFormat("1,b", ','), std::nullopt);
    std::vector<int> values{4, 9, 16};
    // The result points into the caller's own list and not at a copy, so it is good only as long
    // as that list is neither changed nor destroyed.
    EXPECT_EQ(Extend::Find(values, [](int v) { return v > 5; }), &values[1]);
    EXPECT_EQ(Extend::Find(values, [](int v) { return v > 50; }), nullptr);
    EXPECT_EQ(Extend::clone(values), values);
}

// A chance is measured against the total minus one: 99 of 100 is already certain and 0 never
// succeeds.
TEST_F(Helpers, MathDrawsIncludeTheirUpperBoundAndChancesAreOutOfTotalMinusOne) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(MathUtils::random(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(MathUtils::randomChance(100, 100));
        ASSERT_TRUE(MathUtils::randomChance(99, 100)) << "99 out of 99";
        ASSERT_FALSE(MathUtils::randomChance(0, 100));
        ASSERT_FALSE(MathUtils::randomChance(0.0f, 100.0f));
        const float f = MathUtils::random(2.0f, 4.0f);
        ASSERT_TRUE(f >= 2.0f && f <= 4.0f);
    }
    // The upper bound is included even at the largest int, where a computation of max + 1 would
    // overflow.
    const int top = MathUtils::random(INT_MAX - 1, INT_MAX);
    EXPECT_TRUE(top == INT_MAX - 1 || top == INT_MAX);
    // Floor goes towards minus infinity, so -1.5 gives -2 where a plain cast to int would give -1.
    EXPECT_EQ(MathUtils::floorToInt(-1.5f), -2);
    EXPECT_EQ(MathUtils::ceilToInt(-1.5f), -1);
    EXPECT_FLOAT_EQ(MathUtils::round(2.345f, 2), 2.35f);
    EXPECT_TRUE(MathUtils::approximately(0.1f + 0.2f, 0.3f));
}

struct Row {
    int id = 0;
    std::string name;
};
// A row without a name gets an empty one, but an id that is not a number throws. The list readers
// turn that into null for the whole list instead of skipping the row.
void from_json(const nlohmann::json& pJson, Row& pRow) {
    pRow.id = pJson.value("id", 0);
    pRow.name = pJson.value("name", std::string());
}
void to_json(nlohmann::json& pJson, const Row& pRow) {
    pJson = {{"id", pRow.id}, {"name", pRow.name}};
}

TEST_F(Helpers, JsonArraysTravelThroughAWrapper) {
    const auto rows = JsonHelper::GetJsonArray<Row>(R"([{"id":1,"name":"a"},{"id":2}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].id, 2);
    EXPECT_EQ(JsonHelper::GetJsonList<Row>("[]")->size(), 0u);
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("[{\"id\":"), std::nullopt);
    // A single object is refused: it is not taken for a list of one.
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("{\"id\":1}"), std::nullopt);
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("[{\"id\":\"x\"}]"), std::nullopt);
    // The second row was read without a name, so it is written back with an empty one; reading and
    // writing need not give the same text.
    EXPECT_EQ(JsonHelper::ArrayToJson(*rows), R"([{"id":1,"name":"a"},{"id":2,"name":""}])");
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<int>{}), "[]");
}

TEST_F(Helpers, SecureRandomStaysInRange) {
    SecureRandom& r = MathUtils::secureRandom();
    for (int i = 0; i < 100; ++i) {
        const int v = r.Next(-3, 3);
        // The upper bound is excluded here, unlike in MathUtils::random, so Next(-3, 3) gives -3
        // to 2.
        ASSERT_TRUE(v >= -3 && v < 3);
        const double d = r.NextDouble();
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
    // Were zeros allowed, a fill of 256 random bytes would hold at least one about 63% of the
    // time, so the size gives the check some force.
    std::vector<uint8_t> bytes(256);
    r.GetNonZeroBytes(bytes);
    for (const uint8_t b : bytes)
        ASSERT_NE(b, 0);
}

TEST_F(Helpers, ShapesMeetWhenTheyOverlapOrTouch) {
    using V = eng::Vec2;
    using R = eng::Rect;
    struct RectCase {
        const char* name;
        R a, b;
        bool meet;
    };
    // Touching counts as meeting. A negative size reaches back from the corner: {3, 3, -2, -2}
    // covers 1 to 3 on both axes and so meets a rectangle that ends at 1.5.
    const RectCase rects[] = {
        {"overlapping", {0, 0, 2, 2}, {1, 1, 2, 2}, true},
        {"sharing an edge", {0, 0, 2, 2}, {2, 0, 2, 2}, true},
        {"apart on x", {0, 0, 2, 2}, {2.1f, 0, 2, 2}, false},
        {"apart on y only", {0, 0, 2, 2}, {0, 3, 2, 2}, false},
        {"one inside the other", {0, 0, 10, 10}, {4, 4, 1, 1}, true},
        {"negative size extends the other way", {3, 3, -2, -2}, {0, 0, 1.5f, 1.5f}, true},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathUtils::intersectRectangles(c.a, c.b), c.meet);
        // Swapping the two must not change the answer.
        EXPECT_EQ(MathUtils::intersectRectangles(c.b, c.a), c.meet);
    }

    // An ellipse 4 wide and 2 high around (1, 1).
    const V centre{1, 1};
    const V radii{2, 1};
    // A point is inside when (dx/rx)² + (dy/ry)² is at most 1. (3, 1) gives exactly 1 and counts;
    // (2.8, 1.8) gives 0.81 + 0.64 = 1.45 and does not.
    EXPECT_TRUE(MathUtils::ellipseContains(centre, radii, {3, 1}));
    EXPECT_FALSE(MathUtils::ellipseContains(centre, radii, {1, 2.1f}));
    EXPECT_FALSE(MathUtils::ellipseContains(centre, radii, {2.8f, 1.8f}))
        << "inside its box, outside the curve";
    struct EllipseCase {
        const char* name;
        R rect;
        V start, end;
        bool rectMeets, lineMeets;
    };
    // The shapes count as filled: a segment from 0.5 to 1.5 lies wholly within the ellipse and
    // crosses no outline, yet it meets. The ellipse's left end is at x = -1, so a segment that
    // stops at -1.1 misses it.
    const EllipseCase ellipses[] = {
        {"across the middle", {0, 0.5f, 2, 1}, {-5, 1}, {5, 1}, true, true},
        {"touching the right end", {3, 0, 1, 2}, {3, -4}, {3, 6}, true, true},
        {"near the box corner only", {2.8f, 1.8f, 1, 1}, {2.8f, 1.8f}, {4, 3}, false, false},
        {"the ellipse inside the shape", {-5, -5, 10, 10}, {0.5f, 1}, {1.5f, 1}, true, true},
        {"the segment stops short", {6, 0, 1, 1}, {-5, 1}, {-1.1f, 1}, false, false},
    };
    for (const EllipseCase& c : ellipses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathUtils::intersectEllipseRectangle(centre, radii, c.rect), c.rectMeets);
        EXPECT_EQ(MathUtils::intersectEllipseLine(centre, radii, c.start, c.end), c.lineMeets);
    }
    // A radius of zero or less means no ellipse at all, so the answer is false even for shapes
    // that cover the centre.
    EXPECT_FALSE(MathUtils::intersectEllipseLine(centre, {0, 1}, {-5, 1}, {5, 1}))
        << "a flat ellipse is nothing";
    EXPECT_FALSE(MathUtils::intersectEllipseRectangle(centre, {2, -1}, {-5, -5, 10, 10}));

    struct SegmentRectCase {
        const char* name;
        V start, end;
        bool meets;
    };
    const R box{0, 0, 2, 2};
    // The diagonal runs along x + y = 4.5 while the corner (2, 2) has a sum of 4. It misses the
    // box although their bounding boxes overlap, so comparing bounds alone would get it wrong.
    const SegmentRectCase segments[] = {
        {"through", {-1, 1}, {3, 1}, true},
        {"inside", {0.5f, 0.5f}, {1, 1}, true},
        {"diagonal past a corner", {1.5f, 3}, {3, 1.5f}, false},
        {"ending on an edge", {-1, 1}, {0, 1}, true},
        {"along the edge line, beyond it", {3, 0}, {4, 0}, false},
        {"a point outside", {3, 3}, {3, 3}, false},
    };
    for (const SegmentRectCase& c : segments) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathUtils::intersectRectangleLine(box, c.start, c.end), c.meets);
    }
}

TEST_F(Helpers, SegmentsMeetAtTheirCrossingOrTheirOverlap) {
    using V = eng::Vec2;
    struct Case {
        const char* name;
        V a1, a2, b1, b2;
        std::optional<V> at;
    };
    // Collinear segments have no single crossing. Those from 0 to 4 and from 6 to 3 share the
    // stretch from 3 to 4, and the answer is its end at 3, nearer to the first segment's start.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, V{1, 1}},
        {"meeting at an end", {0, 0}, {1, 0}, {1, 0}, {1, 5}, V{1, 0}},
        {"lines cross beyond the ends", {0, 0}, {1, 1}, {3, 0}, {2, 1}, std::nullopt},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, std::nullopt},
        {"collinear and overlapping", {0, 0}, {4, 0}, {6, 0}, {3, 0}, V{3, 0}},
        {"collinear and apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, std::nullopt},
        {"a point on the other", {1, 1}, {1, 1}, {0, 0}, {2, 2}, V{1, 1}},
        {"a point off the other", {1, 1.5f}, {1, 1.5f}, {0, 0}, {2, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<V> at = MathUtils::intersectLines(c.a1, c.a2, c.b1, c.b2);
        // This must be an ASSERT, since the comparison below reads both optionals.
        ASSERT_EQ(at.has_value(), c.at.has_value());
        if (at) {
            EXPECT_NEAR(at->x, c.at->x, 1e-5f);
            EXPECT_NEAR(at->y, c.at->y, 1e-5f);
        }
    }
}

TEST_F(Helpers, ConfigKeysAreTheSettingsLinkTableAsText) {
    // Without a table the key text is empty, and the call must cope with the null pointer.
    KConfig::setLinkKeyTable(nullptr);
    EXPECT_EQ(Config::linkEncKey(), "");
    EXPECT_STREQ(Config::timeApi, "");

    std::ifstream in(std::string(VT_SOURCE_DIR) + "/assets/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto settings = Settings::parse(text.str(), error);
    ASSERT_TRUE(settings) << error;
    KConfig::configure(*settings);
    const std::string key = Config::linkEncKey();
    EXPECT_EQ(Config::dataEncKey(), key);
    const auto bytes = Extend::ToArrayFormat(key, ',');
    ASSERT_TRUE(bytes);
    // Reading the text back as numbers must give the table byte for byte, so the key text loses
    // nothing.
    EXPECT_EQ(*bytes, std::vector<int>(settings->linkKeyTable->begin(), settings->linkKeyTable->end()));
    EXPECT_EQ(Config::keyText(std::vector<uint8_t>{0, 7, 255}), "0,7,255");
    // Default settings replace the shipped ones, so that later tests in this process do not
    // inherit the key table.
    KConfig::configure(Settings{});
}

} // namespace
