// The settings view over the booted game: its switches save the player's options and redraw at once,
// survive a restart, and the privacy link opens only a web address.
#include "engine/ui/UiEvents.h"
#include "framework/KConfig.h"
#include "framework/Settings.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* VIEW = "Canvas/MenuSetting";
constexpr const char* HOME = "Canvas/MenuHome";

// Puts a path under the settings panel: "btnMusic" becomes "Canvas/MenuSetting/panel/btnMusic".
std::string panelPath(const std::string& pPath) {
    return std::string(VIEW) + "/panel/" + pPath;
}

class SettingsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is shared by the whole process and outlives the harness. It is reset here
        // and in TearDown, so one test's address cannot reach the next.
        KConfig::setPrivacyUrl("");
        h = std::make_unique<GameHarness>();
        ASSERT_EQ(h->bootError(), "");
        data().setLevelToPlay(4);
        h->reboot();
        openSettings();
    }
    void TearDown() override { KConfig::setPrivacyUrl(""); }
    // Goes through the same named event as the menus. It has to be called again after each reboot,
    // since the tests expect the view to be opened anew.
    void openSettings() {
        eng::ui::UiEvents::of(h->engine()).send("GoTo MenuSetting");
        h->runFrames(1);
        ASSERT_TRUE(h->visible(VIEW));
    }
    // The picture and the label must agree, so a switch that redraws only one of them fails.
    void expectSwitch(const char* pName, bool pOn) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(h->sprite(panelPath(pName)), pOn ? "ui_switch_on" : "ui_switch_off");
        EXPECT_EQ(h->text(panelPath(std::string(pName) + "/label")), pOn ? "ON" : "OFF");
    }

    std::unique_ptr<GameHarness> h;
};

TEST_F(SettingsViewTest, SwitchesSaveRedrawAtOnceAndSurviveARestart) {
    for (const char* name : {"btnMusic", "btnSound", "btnVibration"})
        expectSwitch(name, true);
    // Two of the three switches are changed and sound is left alone, so a button wired to the
    // wrong option shows up.
    ASSERT_TRUE(clicked(*h, panelPath("btnMusic")));
    ASSERT_TRUE(clicked(*h, panelPath("btnVibration")));
    expectSwitch("btnMusic", false);
    expectSwitch("btnSound", true);
    expectSwitch("btnVibration", false);
    EXPECT_FALSE(data().optionGroup().isMusicOn());
    EXPECT_TRUE(data().optionGroup().isSoundOn());
    EXPECT_FALSE(data().optionGroup().isVibrationOn());

    // Nothing is saved by hand before this, so the options read afterwards prove that each click
    // stored its own change.
    h->reboot();
    EXPECT_FALSE(data().optionGroup().isMusicOn());
    EXPECT_TRUE(data().optionGroup().isSoundOn());
    EXPECT_FALSE(data().optionGroup().isVibrationOn());
    openSettings();
    expectSwitch("btnMusic", false);
    expectSwitch("btnSound", true);
    expectSwitch("btnVibration", false);
    // Starts from the restored state: the first click after the restart must turn the saved off to
    // on.
    ASSERT_TRUE(clicked(*h, panelPath("btnMusic")));
    expectSwitch("btnMusic", true);
    EXPECT_TRUE(data().optionGroup().isMusicOn());
}

TEST_F(SettingsViewTest, CloseReturnsToThePreviousView) {
    ASSERT_TRUE(clicked(*h, panelPath("btnClose")));
    h->runFrames(1);
    EXPECT_FALSE(h->visible(VIEW));
    EXPECT_TRUE(h->visible(HOME));
}

TEST_F(SettingsViewTest, PrivacyLinkOpensOnlyAWebAddress) {
    const std::string good = "https://vantrel.example/privacy?lang=en";
    KConfig::setPrivacyUrl(good);
    ASSERT_TRUE(clicked(*h, panelPath("btnPrivacy")));
    ASSERT_EQ(h->headless().urls().opened().size(), 1u);
    EXPECT_EQ(h->headless().urls().opened()[0], good);

    // The list of opened addresses is never cleared, so its size must stay at 1, the good address.
    // The cases cover other schemes, a leading space and a missing colon; the button still takes
    // the click each time.
    for (const char* bad : {"", "ftp://vantrel.example/privacy", "file:///etc/passwd", "javascript:alert(1)",
                            " https://vantrel.example", "HTTPS//vantrel.example"}) {
        SCOPED_TRACE(bad);
        KConfig::setPrivacyUrl(bad);
        ASSERT_TRUE(clicked(*h, panelPath("btnPrivacy")));
        EXPECT_EQ(h->headless().urls().opened().size(), 1u) << "nothing more opened";
    }
}

TEST(PrivacySettingTest, TheShippedSettingsNameAWebAddressThatConfigureTakes) {
    std::ifstream file(std::string(VT_SOURCE_DIR) + "/assets/settings.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    const std::optional<Settings> settings = Settings::parse(text.str(), error);
    // Must stop the test on a failed parse, since the lines below read through the optional.
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->privacyUrl.rfind("https://", 0), 0u) << settings->privacyUrl;
    KConfig::configure(*settings);
    EXPECT_EQ(KConfig::privacyUrl(), settings->privacyUrl);
    // Default settings must replace the shipped address, which also keeps it from staying set for
    // later tests.
    KConfig::configure(Settings{});
    EXPECT_EQ(KConfig::privacyUrl(), "");
}

} // namespace
