/*
 * Tests a store of string values kept in a file. Values reach the file through flush(), and a
 * second store on the same path reads them back, which stands in for a restart. A failed flush
 * must leave the old file whole, and unreadable content is kept aside instead of being lost.
 */
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The process id keeps parallel runs apart, and clearing first removes what an earlier process
// with the same id left.
std::filesystem::path freshDir(const char* pName) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vt_prefs_" + std::string(pName) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(FilePrefs, ValuesSurviveARestart) {
    auto path = (freshDir("restart") / "prefs.json").string();
    {
        eng::FilePrefs p(path);
        p.setString("gS", "a,b,,c");
        p.setString("other", "x\ny\"z");
        ASSERT_TRUE(p.flush());
    }
    eng::FilePrefs again(path);
    EXPECT_EQ(again.getString("gS", ""), "a,b,,c");
    EXPECT_EQ(again.getString("other", ""), "x\ny\"z");
    EXPECT_EQ(again.getString("absent", "dflt"), "dflt");
}

TEST(FilePrefs, InterruptedFlushLeavesPreviousFileWhole) {
    auto path = (freshDir("interrupt") / "prefs.json").string();
    {
        eng::FilePrefs p(path);
        p.setString("gS", "old");
        ASSERT_TRUE(p.flush());
        p.setString("gS", "new");
        p.failNextFlushBeforeRename();
        EXPECT_FALSE(p.flush());
    }
    // Read after p is gone, so destroying a store must not write its unsaved "new" either.
    EXPECT_EQ(eng::FilePrefs(path).getString("gS", ""), "old");
}

TEST(FilePrefs, DamagedFileStartsEmpty) {
    auto path = (freshDir("damaged") / "prefs.json").string();
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the store opens it.
    std::ofstream(path) << "{not json";
    eng::FilePrefs p(path);
    EXPECT_FALSE(p.hasKey("gS"));
    p.setString("gS", "v");
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(eng::FilePrefs(path).getString("gS", ""), "v");
    std::ifstream aside(path + ".damaged.1");
    std::stringstream kept;
    kept << aside.rdbuf();
    EXPECT_EQ(kept.str(), "{not json");
}

} // namespace
