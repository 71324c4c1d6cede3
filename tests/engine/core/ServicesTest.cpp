/*
 * Exercises the engine's replaceable services: asset lookup, device clocks, HTTP, the native
 * bridge, quitting and opening addresses. The name and address checks are tables of inputs with
 * the expected verdict. File lookup works on a real temporary folder, with an in-memory layer on
 * top. The rest runs on a headless engine, where address requests are recorded and network
 * requests fail, so these tests need no outside service.
 */
#include "engine/platform/DesktopUrlOpener.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Refuses empty names, absolute paths, backslashes and empty, "." or ".." path parts, including
// the empty part left by a trailing slash. "a/../../b" shows that a parent step is caught in the
// middle of a name as well.
TEST(ResourcesTest, AssetNamesThatLeaveTheRootAreRefused) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"units.json", true}, {"anim/soldier.json", true},
        {"", false},          {"/etc/passwd", false},
        {"../secret", false}, {"a/../../b", false},
        {"a//b", false},      {"a/./b", false},
        {"a\\b", false},      {"a/", false},
        {"..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::isSafeAssetName(c.name), c.safe);
    }
}

TEST(ResourcesTest, FilesByNameWithExtensionFallbackAndAMemoryOverlay) {
    // The process id keeps test runs that happen side by side out of each other's folder, and the
    // removal below clears leftovers from a run that had the same id.
    const auto root = std::filesystem::temp_directory_path() / ("vt_res_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "anim");
    std::ofstream(root / "units.json") << "[1]";
    std::ofstream(root / "anim" / "walk.txt") << "walk";
    std::filesystem::create_directories(root / "folder");
    // A real file just outside the root. The lookup of "../outside" would find it through the
    // extension fallback, so getting nothing shows that the name itself was refused.
    std::ofstream(root.parent_path() / "outside.json") << "no";

    eng::MemoryResources res(std::make_unique<eng::FileResources>(root.string()));
    EXPECT_EQ(res.loadText("units.json"), "[1]");
    EXPECT_EQ(res.loadText("units"), "[1]");
    // The fallback is not limited to .json: this one finds walk.txt.
    EXPECT_EQ(res.loadText("anim/walk"), "walk");
    EXPECT_EQ(res.loadText("folder"), std::nullopt) << "a folder is not an asset";
    EXPECT_EQ(res.loadText("../outside"), std::nullopt);
    EXPECT_EQ(res.loadText("missing"), std::nullopt);
    res.set("units", "[2]");
    EXPECT_EQ(res.loadText("units"), "[2]");
    // Hiding makes the asset look missing although walk.txt is still on disk.
    res.hide("anim/walk");
    EXPECT_EQ(res.loadText("anim/walk"), std::nullopt);
    std::filesystem::remove_all(root);
    std::filesystem::remove(root.parent_path() / "outside.json");
}

TEST(DeviceClockTest, VirtualClockSeparatesWallAndBootTime) {
    // Wall time starts at 1,000,000 ms, the UTC offset is 3600 s and boot time starts at 50,000
    // ms. Advancing by 1500 moves both clocks, to 1,001,500 and 51,500.
    eng::VirtualDeviceClock c(1'000'000, 3600, 50'000);
    c.advanceMillis(1500);
    EXPECT_EQ(c.wallMillis(), 1'001'500);
    EXPECT_EQ(c.bootMillis(), 51'500);
    c.setWallMillis(0); // the user sets the clock back
    EXPECT_EQ(c.bootMillis(), 51'500);
    // Boot time starts over near zero, while the wall clock and the offset keep their values.
    c.reboot();
    EXPECT_LT(c.bootMillis(), 5'000);
    EXPECT_EQ(c.wallMillis(), 0);
    EXPECT_EQ(c.utcOffsetSeconds(), 3600);
}

TEST(DeviceClockTest, SystemClockReadsTheOs) {
    eng::SystemDeviceClock c;
    // This many milliseconds since 1970 falls in 2020. A clock that returned seconds would be
    // about a thousand times too small and fail.
    EXPECT_GT(c.wallMillis(), 1'600'000'000'000);
    EXPECT_GT(c.bootMillis(), 0);
    EXPECT_GE(c.utcOffsetSeconds(), -14 * 3600);
    EXPECT_LE(c.utcOffsetSeconds(), 14 * 3600);
}

TEST(ServicesTest, DefaultsFailSafelyAndCanBeSwapped) {
    testkit::HeadlessEngine h;
    eng::Engine& e = h.engine();
    auto req = e.http().get("http://127.0.0.1:1/");
    // Finished as soon as it is returned, with no frame run in between.
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_FALSE(e.nativeBridge().findClass("com/any/Class"));
    e.urlOpener().open("https://example.invalid/privacy");
    ASSERT_EQ(h.urls().opened().size(), 1u);
    e.app().quit();
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(&eng::Engine::current(), &e);
    {
        // A newly built engine becomes the current one, and its destruction at the end of this
        // block makes the outer one current again.
        eng::Engine inner;
        EXPECT_EQ(&eng::Engine::current(), &inner);
    }
    EXPECT_EQ(&eng::Engine::current(), &e);
    e.setResources(nullptr); // back to the asset folder
    EXPECT_EQ(e.resources().loadText("../CMakeLists.txt"), std::nullopt);
}

// The desktop opener starts a program with the address as its argument: only plain web addresses pass.
TEST(DesktopUrlOpenerTest, OnlyWebAddressesAreOpened) {
    // The scheme must stand at the very start and be followed by something. A space inside the
    // address passes, but a leading space, a line break or the delete character does not.
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://vantrel.example/privacy", true},
        {"http://vantrel.example", true},
        {"", false},
        {"https://", false},
        {"ftp://vantrel.example", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {" https://vantrel.example", false},
        {"https://vantrel.example/a b", true},
        {"https://vantrel.example/\n--x", false},
        {"https://vantrel.example/\x7f", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::DesktopUrlOpener::isWebAddress(c.url), c.web) << c.url;
    }
    // Refused addresses start nothing and do not throw.
    eng::DesktopUrlOpener opener;
    opener.open("file:///etc/passwd");
}

} // namespace
