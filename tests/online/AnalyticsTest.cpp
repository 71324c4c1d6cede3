// The analytics vocabulary over the SDK stand-in: every event and parameter by name and order, the
// watched-video count, the start-up settings and the lines in the data folder.
#include "data/GameData.h"
#include "data/InfoGroup.h"
#include "online/KFirebaseManager.h"
#include "sdk/AnalyticsSdk.h"
#include "tests/testkit/GameHarness.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using K = KFirebaseManager;
using Events_ = std::vector<AnalyticsEvent>;
} // namespace

// The table pairs each call with the complete list it must leave in the SDK, so a missing, extra
// or reordered event or parameter fails as well as a wrong name. Nothing enumerates the methods,
// so a new one is covered once a row is added by hand. Levels 100 and 101 sit on either side of an
// edge: 100 sends level_played and also level_played_100, while 101 sends level_played alone.
TEST(Analytics, EveryMethodSendsItsEventsAndParametersInOrder) {
    testkit::HeadlessEngine h;
    AnalyticsSdk& sdk = AnalyticsSdk::of(h.engine());
    struct Case {
        const char* name;
        // The call is kept as a function so that it runs inside the loop, after the event list has
        // been cleared, and not while the table is being built.
        std::function<void()> call;
        Events_ sent;
    } cases[] = {
        {"level played 100",
         [] { K::on_level_played(100); },
         {{"level_played", {{"level", "100"}}}, {"level_played_100", {}}}},
        {"level played 101", [] { K::on_level_played(101); }, {{"level_played", {{"level", "101"}}}}},
        {"level completed", [] { K::on_level_completed(37); }, {{"level_completed", {{"level", "37"}}}}},
        {"level failed", [] { K::on_level_failed(2); }, {{"level_failed", {{"level", "2"}}}}},
        {"spin show", [] { K::on_spin_show(); }, {{"spin_show", {}}}},
        {"spin request",
         [] { K::on_spin_request(); },
         {{"request_rewarded_video", {{"source", "spin"}}}, {"spin_request", {}}}},
        {"spin rewarded", [] { K::on_spin_rewarded(); }, {{"spin_rewarded", {}}}},
        {"x3 show", [] { K::on_win_x3_show(); }, {{"win_x3_show", {}}}},
        {"x3 request",
         [] { K::on_win_x3_request(); },
         {{"request_rewarded_video", {{"source", "win_x3"}}}, {"win_x3_request", {}}}},
        {"x3 rewarded", [] { K::on_win_x3_rewarded(); }, {{"win_x3_rewarded", {}}}},
        {"recruit show", [] { K::recruit_unit_show(); }, {{"recruit_unit_show", {}}}},
        {"recruit request",
         [] { K::recruit_unit_request(); },
         {{"request_rewarded_video", {{"source", "recruit_unit"}}}, {"recruit_unit_request", {}}}},
        {"recruit rewarded", [] { K::recruit_unit_rewarded(); }, {{"recruit_unit_rewarded", {}}}},
        {"chest show", [] { K::on_mythical_chest_show(); }, {{"mythical_chest_show", {}}}},
        {"chest request",
         [] { K::on_mythical_chest_request(); },
         {{"request_rewarded_video", {{"source", "mythical_chest"}}}, {"mythical_chest_request", {}}}},
        {"chest rewarded", [] { K::on_mythical_chest_rewarded(); }, {{"mythical_chest_rewarded", {}}}},
        {"refresh show", [] { K::on_refresh_show(); }, {{"on_refresh_show", {}}}},
        {"refresh request", [] { K::on_refresh_request(); }, {{"on_refresh_request", {}}}},
        {"refresh rewarded", [] { K::on_refresh_rewarded(); }, {{"on_refresh_rewarded", {}}}},
        {"request video",
         [] { K::on_request_rewarded_video("spin"); },
         {{"request_rewarded_video", {{"source", "spin"}}}}},
        {"watch video",
         [] { K::on_watch_rewarded_video("recruit_camp", "admob"); },
         {{"watch_rewarded_video", {{"source", "recruit_camp"}, {"network", "admob"}}}}},
        {"completed video",
         [] { K::on_completed_rewarded_video("win_x3", "admob"); },
         {{"completed_rewarded_video", {{"source", "win_x3"}, {"network", "admob"}}}}},
        {"interstitial shown",
         [] { K::on_show_interstitial_ad("admob"); },
         {{"show_interstitial_ad", {{"source", "admob"}}}}},
        {"interstitial request", [] { K::on_request_interstitial_ad(); }, {{"request_interstitial_ad", {}}}},
        {"chest open", [] { K::on_chest_open("golden"); }, {{"chest_open", {{"chestName", "golden"}}}}},
        {"purchase unit",
         [] { K::on_purchase_unit("gold_pack"); },
         {{"purchase_unit", {{"unitName", "gold_pack"}}}}},
        {"purchase iap",
         [] { K::on_purchase_iap("vt.pack.1"); },
         {{"purchase_iap", {{"package", "vt.pack.1"}}}}},
        {"one parameter", [] { K::logEvent("e", "p", "v"); }, {{"e", {{"p", "v"}}}}},
        {"no parameters", [] { K::logEvent("e", std::vector<K::Parameter>{}); }, {{"e", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty list. Without this the second row would be compared with
        // the two events of level 100 followed by its own.
        sdk.clearEvents();
        c.call();
        EXPECT_EQ(sdk.events(), c.sent);
    }
    // Memory preferences: nothing is written anywhere.
    EXPECT_TRUE(sdk.filePath().empty());
}

// This test boots the whole game, because the watched-video count lives in GameData and the event
// lines need a real data folder.
TEST(Analytics, StartUpSettingsAndTheWatchedVideoCountAndTheFileLines) {
    testkit::GameHarness h;
    // A failed boot stops the test here, before GameData::instance() is dereferenced.
    ASSERT_EQ(h.bootError(), "");
    AnalyticsSdk& sdk = AnalyticsSdk::of(h.engine());
    EXPECT_TRUE(sdk.collectionEnabled());
    EXPECT_EQ(sdk.userProperties().at("sign_up_method"), "Google");
    EXPECT_EQ(sdk.sessionTimeoutMinutes(), 30);
    EXPECT_EQ(sdk.filePath(), h.dataDir() / "analytics.jsonl");

    // The count is taken as a starting point, so the checks rest on the increase and not on what a
    // fresh profile holds.
    const int watched = GameData::instance()->info().totalVideoRewardWatched().getValue();
    // Two different sources are used to show that both add to the same total, whichever placement
    // the video came from.
    K::on_watch_rewarded_video("spin", "admob");
    K::on_watch_rewarded_video("refresh", "admob");
    EXPECT_EQ(GameData::instance()->info().totalVideoRewardWatched().getValue(), watched + 2);
    K::on_purchase_unit("say \"hi\"\n\xff"); // quotes, a newline and a byte that is not UTF-8
    // After the restart the count has to come from saved data. The checks below ask
    // GameData::instance() again and read the file from disk, and do not use the sdk reference
    // taken before the reboot.
    h.reboot();
    EXPECT_EQ(GameData::instance()->info().totalVideoRewardWatched().getValue(), watched + 2);

    std::ifstream file(h.dataDir() / AnalyticsSdk::FILE_NAME);
    std::vector<std::string> lines;
    // One event is one line. Had the newline inside the unit name been written raw, getline would
    // split that event and give four lines instead of three.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    // Two watched videos and one purchase make three, so neither the first boot nor the reboot
    // adds a line. The assertion is fatal because lines[2] is read below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"event":"watch_rewarded_video","params":{"source":"spin","network":"admob"}})");
    // The quotes and the newline come back as JSON escapes, and the single byte FF as EF BF BD,
    // the UTF-8 form of the replacement character U+FFFD, which keeps the line valid JSON text.
    EXPECT_EQ(lines[2],
              "{\"event\":\"purchase_unit\",\"params\":{\"unitName\":\"say \\\"hi\\\"\\n\xEF\xBF\xBD\"}}");
}
