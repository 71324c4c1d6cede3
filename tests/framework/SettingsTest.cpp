/*
 * Checks that settings load only when each of the three key tables is an array of its exact length
 * holding byte values, and that a refusal explains itself. The shipped file is loaded from the
 * source tree; the bad inputs are made by damaging a valid document, dumping it to text and
 * parsing that.
 */
#include "framework/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

nlohmann::json validDoc() {
    nlohmann::json doc;
    doc["profileKeyTable"] = std::vector<int>(255, 7);
    doc["backupKeyTable"] = std::vector<int>(255, 8);
    doc["linkKeyTable"] = std::vector<int>(256, 9);
    doc["serverBase"] = "ignored here";
    return doc;
}

TEST(Settings, ShippedFileHoldsThreeKeyTablesOfTheirLengths) {
    std::string error;
    const auto settings = Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->profileKeyTable->size(), 255u);
    EXPECT_EQ(settings->backupKeyTable->size(), 255u);
    EXPECT_EQ(settings->linkKeyTable->size(), 256u);
    EXPECT_NE(*settings->profileKeyTable, *settings->backupKeyTable);
}

TEST(Settings, BadKeyTablesAreClearErrors) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    // Each case changes one thing at a boundary where it can: 254 or 257 entries, the values 256
    // and -1. The message is searched as a part of the error, so the rest of the wording is free.
    const Case cases[] = {
        {"missing", [](nlohmann::json& d) { d.erase("backupKeyTable"); }, "\"backupKeyTable\" is missing"},
        {"short", [](nlohmann::json& d) { d["profileKeyTable"].erase(0); },
         "\"profileKeyTable\" must be an array of 255"},
        {"long", [](nlohmann::json& d) { d["linkKeyTable"].push_back(1); },
         "\"linkKeyTable\" must be an array of 256"},
        {"text", [](nlohmann::json& d) { d["linkKeyTable"] = "abc"; }, "\"linkKeyTable\" must be an array"},
        {"not a byte", [](nlohmann::json& d) { d["profileKeyTable"][3] = 256; }, "not a byte"},
        {"negative", [](nlohmann::json& d) { d["backupKeyTable"][0] = -1; }, "not a byte"},
        {"float", [](nlohmann::json& d) { d["backupKeyTable"][0] = 1.5; }, "not a byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = validDoc();
        c.damage(doc);
        std::string error;
        EXPECT_FALSE(Settings::parse(doc.dump(), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(Settings::parse(validDoc().dump(), error)) << error;
    // Valid JSON that is not an object is refused just as text that does not parse.
    EXPECT_FALSE(Settings::parse("[1,2]", error));
    EXPECT_FALSE(Settings::parse("{", error));
    EXPECT_FALSE(Settings::loadFile("/nonexistent/settings.json", error));
    EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos);
}

} // namespace
