// The screen facade and base types: the back switch, popups by name and the shared openers, the view
// template of CommonView, the confirm-quit view and the info popup.
#include "data/GameReward.h"
#include "engine/core/Services.h"
#include "engine/ui/Popups.h"
#include "engine/ui/Text.h"
#include "screens/BaseView.h"
#include "screens/GameUI.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/testkit/HeadlessLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace screens_test;
using testkit::GameHarness;

namespace {

// Log lines naming a popup that is not built yet.
int notBuilt(const testkit::HeadlessLogCapture& pLog, const std::string& pName) {
    int n = 0;
    // Matches the name with its quotes, so "PopupUnit" would not count a line about
    // "PopupUnitLevelUp". The level is ignored, and the count depends on the exact wording of the
    // log line.
    for (const auto& [level, text] : pLog.lines())
        n += text.find("\"" + pName + "\" is not built yet") != std::string::npos;
    return n;
}

class ScreenFacade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(h.bootError(), "");
        // The harness has already booted when h was constructed. The level is written into that
        // boot's data, and the reboot makes the screens start from it.
        data().setLevelToPlay(2);
        h.reboot();
    }
    GameHarness h;
};

} // namespace

TEST_F(ScreenFacade, TheBackSwitchCountsDisablesAndForceEnableClearsThem) {
    ASSERT_TRUE(GameUI::isBackBtnEnable());
    GameUI::setBackBtnEnable(false);
    EXPECT_FALSE(GameUI::isBackBtnEnable());
    // The back action is now switched off twice, and a single switch on must undo both: the count
    // ends at 0, not at 1.
    GameUI::setBackBtnEnable(false);
    GameUI::setBackBtnEnable(true);
    EXPECT_TRUE(GameUI::isBackBtnEnable());
    EXPECT_EQ(backs(h).disableCount(), 0);
}

TEST_F(ScreenFacade, PopupsByNameAnswerTheirComponentOrNull) {
    eng::ui::Popups& popups = eng::ui::Popups::of(h.engine());
    // The capture starts before any popup is asked for, so the error count at the end covers the
    // whole test.
    testkit::HeadlessLogCapture log;
    // The action fails the test if it ever runs, which proves that closing the popup does not call
    // it.
    PopupInfo* info = GameUI::showPopupInfo(
        "NO CONNECTION", "Try again later.", "RETRY", [] { FAIL(); }, true);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(popups.openCount(), 1u);
    EXPECT_EQ(info->header->text(), "NO CONNECTION");
    EXPECT_EQ(info->message->text(), "Try again later.");
    h.runFrames(1);
    // The caption and the action are not used: the popup's button closes it by the back action.
    ASSERT_TRUE(clicked(h, eng::ui::UiSystem::pathOf(info->gameObject()) + "/panel/btnClose"));
    EXPECT_EQ(popups.openCount(), 0u);

    EXPECT_EQ(GameUI::showPopUp<PopupInfo>("NoSuchPopup"), nullptr);
    // This popup can be built but carries no PopupInfo. The opener must answer null and also get
    // rid of the object it made, so that neither an open popup nor a stray "Bare" remains after
    // the next frame.
    popups.registerPopup("Bare", [&] { return &h.headless().create("Bare"); });
    EXPECT_EQ(GameUI::showPopUp<PopupInfo>("Bare"), nullptr);
    h.runFrames(1);
    EXPECT_EQ(popups.openCount(), 0u);
    EXPECT_EQ(h.find("Bare"), nullptr);
    // One error for the unknown name and one for the popup without the wanted component.
    EXPECT_EQ(log.count(eng::LogLevel::Error), 2);
}

TEST_F(ScreenFacade, ARewardOpensTheChestPopupForChestsAndTheSimpleOneOtherwise) {
    struct Case {
        int type;
        const char* popup;
    } cases[] = {
        {GameReward::GOLD, "PopupReward"},
        {GameReward::GEM, "PopupReward"},
        {GameReward::BOOSTER, "PopupReward"},
        {GameReward::UNIT, "PopupReward"},
        {GameReward::GOLD_LEVEL, "PopupReward"},
        {GameReward::UNIT_CHEST, "PopupChestReward"},
        {GameReward::COMMON_CHEST, "PopupChestReward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameReward reward;
        // The quantity is the same for every case, so only the type can decide which popup opens.
        reward.setRewardType(c.type).setRewardQuantity(3);
        GameUI::showPopupReward(reward);
        eng::GameObject* top = eng::ui::Popups::of(h.engine()).top();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->name(), c.popup);
        // Each popup is closed before the next case; otherwise top() could answer one left from an
        // earlier pass.
        ASSERT_TRUE(eng::ui::Popups::of(h.engine()).close(*top));
        h.runFrames(1);
    }
}

TEST_F(ScreenFacade, TheVipPackOpensOnlyForASubscriberWhoHasNotTakenIt) {
    struct Case {
        bool subscriber, taken, asked;
    } cases[] = {{false, false, false}, {true, true, false}, {false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subscriber) + std::to_string(c.taken));
        data().info().isSubcribled().setValue(c.subscriber);
        data().info().acquireDailyVipPack().setValue(c.taken);
        // A new capture for each case starts the count from zero.
        testkit::HeadlessLogCapture log;
        // The answer is false in all four cases, so only the log line tells a refused request from
        // one that tried to open the popup.
        EXPECT_FALSE(GameUI::showDailyVipPack()); // its popup is not built yet
        EXPECT_EQ(notBuilt(log, "PopupDailyVipPack"), c.asked ? 1 : 0);
    }
}

TEST_F(ScreenFacade, AUnitLevelUpThatDidNotOpenLeavesTheBackActionOn) {
    testkit::HeadlessLogCapture log;
    // A failed open must not leave a disable behind: with no popup to close, nothing would switch
    // the back action on again.
    EXPECT_EQ(GameUI::showUnitLevelUp(3), nullptr);
    EXPECT_TRUE(GameUI::isBackBtnEnable());
    EXPECT_EQ(notBuilt(log, "PopupUnitLevelUp"), 1);
    EXPECT_EQ(GameUI::showUnitNew(3), nullptr);
}

TEST_F(ScreenFacade, ACommonViewClonesItsTemplateOnceAndHandsItsSceneView) {
    eng::GameObject& prefab = h.headless().createTemplate("QuitPrefab");
    prefab.addComponent<ConfirmQuitView>();
    eng::GameObject& holder = h.headless().create("Holder");
    eng::GameObject& sceneView = h.headless().create("SceneView");
    CommonView& common = holder.addComponent<CommonView>();
    // The template and the scene view are set before the first frame, because the clone is made
    // while frames run; until then view() answers null.
    common.viewPrefab = &prefab;
    common.sceneView = &sceneView;
    EXPECT_EQ(common.view(), nullptr);
    // The second frame gives a repeated clone the chance to appear, which the child count of 1
    // below would catch.
    h.runFrames(2);
    ASSERT_NE(common.view(), nullptr);
    EXPECT_EQ(common.view()->sceneView.get(), &sceneView);
    EXPECT_EQ(common.view()->gameObject().parent(), &holder);
    EXPECT_EQ(holder.transform().childCount(), 1);
    // The scene view goes to the clone only. Written into the template, it would pass to every
    // later clone.
    EXPECT_EQ(prefab.getComponent<ConfirmQuitView>()->sceneView.get(), nullptr);
}

TEST_F(ScreenFacade, ConfirmQuitSavesThenQuitsAndAPanelsBackDestroysIt) {
    const std::filesystem::path prefs = h.dataDir() / "prefs.json";
    // Reads the file from disk on each call, so it sees what was really saved and not the balance
    // in memory. A missing file reads as an empty text.
    auto read = [&] {
        std::ifstream in(prefs);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string before = read();
    // Leaves an unsaved change, so a save must alter the file; without it the texts before and
    // after could be equal even when saving works.
    data().info().setCurrentGold(data().info().currentGold() + 777); // not saved by itself
    eng::GameObject& view = h.headless().create("ConfirmQuit");
    view.addComponent<ConfirmQuitView>().onClickQuit();
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_NE(read(), before);

    struct Panel final : PopupPanel {};
    eng::GameObject& popup = h.headless().create("Casino");
    Panel& panel = popup.addComponent<Panel>();
    EXPECT_TRUE(panel.canCloseByHardButton);
    panel.Back();
    // The destroyed panel's object is looked up only after a frame has run.
    h.runFrames(1);
    EXPECT_EQ(h.find("Casino"), nullptr);
}

// Built without the fixture because the harness must both start and end inside the test, with the
// listener counts taken before and after it.
TEST(ScreenLifetime, TheScreensSubscriptionsEndWithTheirObjects) {
    Events& bus = Events::instance();
    // The event bus is shared by the whole process, so the checks compare against these starting
    // counts and not against zero.
    const size_t hp = bus.listenerCount<EventUpdateLevelHp>();
    const size_t start = bus.listenerCount<EventStartNormalGame>();
    {
        // The harness has its own scope, so the checks after the brace see what is left once the
        // game is gone.
        GameHarness h;
        standArmy(h);
        h.runFor(2.6); // the battle screen subscribes on its first entry
        EXPECT_EQ(bus.listenerCount<EventUpdateLevelHp>(), hp + 1);
        // The screens' listener and the shown map's (its road cover).
        EXPECT_EQ(bus.listenerCount<EventStartNormalGame>(), start + 2);
        const size_t ui = eng::ui::UiEvents::of(h.engine()).subscriberCount();

        eng::destroy(h.find("LoadingCanvas"));
        eng::destroy(h.find(PLAY));
        h.runFrames(1);
        EXPECT_EQ(bus.listenerCount<EventUpdateLevelHp>(), hp);
        // One listener remains, the map's, because only the loading canvas and the battle screen
        // were destroyed. It must be gone once the harness ends.
        EXPECT_EQ(bus.listenerCount<EventStartNormalGame>(), start + 1);
        EXPECT_EQ(eng::ui::UiEvents::of(h.engine()).subscriberCount(), ui - 2);
        // What they listened to reaches nobody now.
        bus.Raise(EventStartNormalGame{});
        // A subscription left behind would be called on a destroyed object here. The 3 s that
        // follow give delayed work time to run too.
        bus.Raise(EventProcessingVisibility(true, "x"));
        eng::ui::UiEvents::of(h.engine()).send("GoTo GamePlay");
        h.runFor(3);
    }
    EXPECT_EQ(bus.listenerCount<EventUpdateLevelHp>(), hp);
    EXPECT_EQ(bus.listenerCount<EventStartNormalGame>(), start);
}
