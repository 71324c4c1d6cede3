#include "framework/Extend.h"
#include "framework/Helpers.h"
#include "framework/JsonHelper.h"
#include "framework/MathUtils.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

class Helpers : public ::testing::Test {
protected:
    void SetUp() override { eng::seedRandom(99); }
};

TEST_F(Helpers, WeightedDrawNeverPicksAZeroWeight) {
    const std::vector<int> single{0, 5, 0};
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Extend::randomChance(single), 1);
    EXPECT_EQ(Extend::randomChance(std::vector<int>{0, 0, 0}), -1);
    EXPECT_EQ(Extend::randomChance(std::vector<int>{}), -1);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(Extend::randomChance(std::vector<int>{1, 0, 3}));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST_F(Helpers, RandomElementRefusesAnEmptyListAndDrawsNothingForOne) {
    EXPECT_EQ(Extend::random(std::vector<int>{}), std::nullopt);
    eng::Random before = eng::logicRandom();
    EXPECT_EQ(Extend::random(std::vector<int>{42}), 42);
    EXPECT_EQ(before.nextU32(), eng::logicRandom().nextU32()) << "a single element consumes no draw";
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(*Extend::random(std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Helpers, NumberListTextsAndSearch) {
    EXPECT_EQ(Extend::ToArrayFormat("", ','), std::nullopt);
    EXPECT_EQ(Extend::ToArrayFormat("1,2", ','), (std::vector<int>{1, 2}));
    EXPECT_EQ(Extend::ToArrayFormat("7|-3", '|'), (std::vector<int>{7, -3}));
    EXPECT_EQ(Extend::ToArrayFormat("1,,2", ','), std::nullopt);
    EXPECT_EQ(Extend::ToArrayFormat("1,b", ','), std::nullopt);
    std::vector<int> values{4, 9, 16};
    EXPECT_EQ(Extend::Find(values, [](int v) { return v > 5; }), &values[1]);
    EXPECT_EQ(Extend::Find(values, [](int v) { return v > 50; }), nullptr);
    EXPECT_EQ(Extend::clone(values), values);
}

TEST_F(Helpers, MathDrawsIncludeTheirUpperBoundAndChancesAreOutOfTotalMinusOne) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(MathUtils::random(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(MathUtils::randomChance(100, 100));
        ASSERT_TRUE(MathUtils::randomChance(99, 100)) << "99 out of 99";
        ASSERT_FALSE(MathUtils::randomChance(0, 100));
        ASSERT_FALSE(MathUtils::randomChance(0.0f, 100.0f));
        const float f = MathUtils::random(2.0f, 4.0f);
        ASSERT_TRUE(f >= 2.0f && f <= 4.0f);
    }
    const int top = MathUtils::random(INT_MAX - 1, INT_MAX);
    EXPECT_TRUE(top == INT_MAX - 1 || top == INT_MAX);
    EXPECT_EQ(MathUtils::floorToInt(-1.5f), -2);
    EXPECT_EQ(MathUtils::ceilToInt(-1.5f), -1);
    EXPECT_FLOAT_EQ(MathUtils::round(2.345f, 2), 2.35f);
    EXPECT_TRUE(MathUtils::approximately(0.1f + 0.2f, 0.3f));
}

struct Row {
    int id = 0;
    std::string name;
};
void from_json(const nlohmann::json& pJson, Row& pRow) {
    pRow.id = pJson.value("id", 0);
    pRow.name = pJson.value("name", std::string());
}
void to_json(nlohmann::json& pJson, const Row& pRow) { pJson = {{"id", pRow.id}, {"name", pRow.name}}; }

TEST_F(Helpers, JsonArraysTravelThroughAWrapper) {
    const auto rows = JsonHelper::GetJsonArray<Row>(R"([{"id":1,"name":"a"},{"id":2}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].id, 2);
    EXPECT_EQ(JsonHelper::GetJsonList<Row>("[]")->size(), 0u);
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("[{\"id\":"), std::nullopt);
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("{\"id\":1}"), std::nullopt);
    EXPECT_EQ(JsonHelper::GetJsonArray<Row>("[{\"id\":\"x\"}]"), std::nullopt);
    EXPECT_EQ(JsonHelper::ArrayToJson(*rows), R"([{"id":1,"name":"a"},{"id":2,"name":""}])");
    EXPECT_EQ(JsonHelper::ListToJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(JsonHelper::ArrayToJson(std::vector<int>{}), "[]");
}

TEST_F(Helpers, SecureRandomStaysInRange) {
    SecureRandom& r = MathUtils::secureRandom();
    for (int i = 0; i < 100; ++i) {
        const int v = r.Next(-3, 3);
        ASSERT_TRUE(v >= -3 && v < 3);
        const double d = r.NextDouble();
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
    std::vector<uint8_t> bytes(256);
    r.GetNonZeroBytes(bytes);
    for (const uint8_t b : bytes) ASSERT_NE(b, 0);
}

} // namespace
