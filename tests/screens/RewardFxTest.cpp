// The flying rewards over the booted game: how many tokens a burst makes, the top bar's counters
// stepping back and counting up to the stored balance as the tokens land, and bursts that must not run
// or must stop early.
#include "screens/RewardFx.h"
#include "data/GameReward.h"
#include "data/PurchasePackData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiEvents.h"
#include "framework/Extend.h"
#include "tests/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>

using namespace screens_test;
using testkit::GameHarness;

namespace {

constexpr const char* BAR = "Canvas/TopBar/Bar";
constexpr const char* GOLD_TEXT = "Canvas/TopBar/Bar/btnGold/value";
constexpr const char* GEM_TEXT = "Canvas/TopBar/Bar/btnGem/value";
// The token layer sits beside the bar, not inside it, and the helpers below count its direct
// children. Two of those children are templates, which is why the tests subtract 2.
constexpr const char* TOKENS = "Canvas/TopBar/Tokens";

TEST(FlyingEventTest, TokenCountsFollowTheAmountAndType) {
    struct Case {
        int type;
        float amount;
        int base;
    };
    // For gems the step changes between the listed amounts: 80 gives a base of 5, while 100 and
    // 250 both give 10. Gold ignores the amount, with 15 for 10 and for 1000, and the other two
    // types get 5.
    const Case cases[] = {
        {GameReward::GEM, 80, 5},       {GameReward::GEM, 100, 10},  {GameReward::GEM, 250, 10},
        {GameReward::GEM, 300, 15},     {GameReward::GEM, 1500, 15}, {GameReward::GEM, 2000, 20},
        {GameReward::GOLD, 1000, 15},   {GameReward::GOLD, 10, 15},  {GameReward::BOOSTER, 1000, 5},
        {GameReward::UNIT_CHEST, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " amount " + std::to_string(c.amount));
        // The set keeps the distinct counts in order, so its first and last entries are the lowest
        // and highest drawn. If the six counts are equally likely, 300 draws miss a given end
        // about twice in 10^24 runs, so the exact checks on both ends stay stable.
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            const FlyingEvent e(c.amount, {1, 2}, c.type);
            EXPECT_EQ(e.originalValue, c.amount);
            EXPECT_EQ(e.type, c.type);
            seen.insert(static_cast<int>(e.value));
        }
        // Both ends of [base, base + 5] are drawn, nothing outside.
        EXPECT_EQ(*seen.begin(), c.base);
        EXPECT_EQ(*seen.rbegin(), c.base + 5);
    }
}

// Turns a counter's text into a number by dropping the thousands commas, so "2,000" gives 2000. A
// missing text gives -1, which matches no expected balance. A shortened text such as "2.5K" would
// read as 2, so the balances must be small enough to be written in full.
int shown(GameHarness& pH, const char* pPath) {
    std::string t = pH.text(pPath).value_or("-1");
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    return std::stoi(t);
}

std::unique_ptr<GameReward> reward(int pType, int pQuantity) {
    auto r = std::make_unique<GameReward>();
    r->setRewardType(pType).setRewardQuantity(pQuantity);
    return r;
}

class RewardFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<GameHarness>();
        ASSERT_EQ(h->bootError(), "");
    }
    // A player at pLevel on the home view, with round balances whose texts read in full.
    void atHome(int pLevel) {
        // Level and balances are set before the reboot so that the top bar and the effect start
        // from them. The tests add to these 2000 gold and 100 gems in their expected values. A
        // failed ASSERT in this helper leaves only the helper, not the calling test.
        data().setLevelToPlay(pLevel);
        data().info().setCurrentGold(2000);
        data().info().setCurrentGem(100);
        h->reboot();
        h->runFrames(2);
        ASSERT_TRUE(h->visible(BAR));
        ASSERT_NE(RewardFx::instance, nullptr);
    }
    // Credits gold as the game does, then shows its burst.
    void creditAndFly(int pType, int pAmount) {
        // Any type except GEM is credited as gold, chests and boosters included. The balance rises
        // before the burst starts, so the effect has to show an older value than the stored one:
        // 2000 on the counter while 3000 is stored.
        InfoGroup& info = data().info();
        if (pType == GameReward::GEM)
            info.setCurrentGem(info.currentGem() + pAmount);
        else
            info.setCurrentGold(info.currentGold() + pAmount);
        // The temporary reward is destroyed at the end of this statement, while the burst goes on
        // for many frames.
        RewardFx::instance->showRewardFx(*reward(pType, pAmount));
    }
    int activeTokens() {
        const eng::GameObject* layer = h->find(TOKENS);
        int n = 0;
        for (int i = 0; i < layer->transform().childCount(); ++i)
            n += layer->transform().child(i).gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Counts idle children as well as flying ones. Landed tokens stay in the layer as inactive
    // objects, so after a burst this still tells how many were made, plus the two templates.
    int tokenObjects() { return h->find(TOKENS)->transform().childCount(); }

    std::unique_ptr<GameHarness> h;
};

TEST_F(RewardFxTest, GoldCounterStepsBackAndCountsUpToTheBalance) {
    atHome(4);
    creditAndFly(GameReward::GOLD, 1000);
    EXPECT_EQ(shown(*h, GOLD_TEXT), 2000) << "the balance before the credit";
    int last = 2000;
    int peakTokens = 0;
    bool sawBetween = false;
    for (int frame = 0; frame < 240; ++frame) {
        h->runFrames(1);
        const int now = shown(*h, GOLD_TEXT);
        EXPECT_GE(now, last) << "frame " << frame;
        EXPECT_LE(now, 3000) << "never above the stored balance";
        // A value strictly between the two balances proves that the counter climbs in steps; a
        // single jump from 2000 to 3000 would pass the other checks.
        sawBetween = sawBetween || (now > 2000 && now < 3000);
        peakTokens = std::max(peakTokens, activeTokens());
        last = now;
    }
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(shown(*h, GOLD_TEXT), 3000);
    EXPECT_EQ(activeTokens(), 0);
    // 15 to 20 base tokens, times 0.7 to 1.3, rounded up; two templates besides them.
    EXPECT_GE(tokenObjects() - 2, 11);
    // The bounds come from the extremes: 15 x 0.7 = 10.5, rounded up to 11, and 20 x 1.3 = 26.
    EXPECT_LE(tokenObjects() - 2, 26);
    EXPECT_GT(peakTokens, 5);
    EXPECT_EQ(gold(), 3000) << "the effect never changes the balance";
}

TEST_F(RewardFxTest, GemBurstsPlayWhileTheGameIsPaused) {
    atHome(4);
    // Stopped only after the home view is up. From here the burst can move only on time that
    // ignores the scale.
    h->engine().time().setTimeScale(0);
    creditAndFly(GameReward::GEM, 300);
    EXPECT_EQ(shown(*h, GEM_TEXT), 100);
    h->runFor(0.5);
    EXPECT_GT(activeTokens(), 0);
    h->runFor(3);
    // Restored after the whole 3.5 s, so every landing checked below happened at scale 0.
    h->engine().time().setTimeScale(1);
    EXPECT_EQ(shown(*h, GEM_TEXT), 400);
    EXPECT_EQ(activeTokens(), 0);
    // 15 to 20 base tokens for 300 gems.
    EXPECT_GE(tokenObjects() - 2, 11);
    EXPECT_LE(tokenObjects() - 2, 26);
}

TEST_F(RewardFxTest, NothingFliesBelowLevelFourOrForOtherRewards) {
    struct Case {
        int level, type;
    };
    // Level 3 is paired with the two types that do fly, and level 5 with types that do not, so
    // each case has just one reason to stay still.
    for (const Case c : {Case{3, GameReward::GOLD}, Case{3, GameReward::GEM},
                         Case{5, GameReward::COMMON_CHEST}, Case{5, GameReward::BOOSTER}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " type " + std::to_string(c.type));
        atHome(c.level);
        creditAndFly(c.type, 500);
        h->runFor(2);
        EXPECT_EQ(tokenObjects(), 2) << "no token made";
        // The chest and booster cases expect 2500 gold because creditAndFly credits them as gold.
        const int goldShown = c.type == GameReward::GEM ? 2000 : 2500;
        const int gemShown = c.type == GameReward::GEM ? 600 : 100;
        EXPECT_EQ(shown(*h, GOLD_TEXT), goldShown) << "the new balance at once";
        EXPECT_EQ(shown(*h, GEM_TEXT), gemShown);
    }
}

TEST_F(RewardFxTest, BalanceChangeDuringABurstShowsTheNewBalanceAndCapsLaterArrivals) {
    atHome(6);
    creditAndFly(GameReward::GOLD, 1000);
    // Until some tokens have landed (their times are drawn).
    ASSERT_TRUE(h->runUntil([&] { return shown(*h, GOLD_TEXT) > 2000; }, 120));
    // The spend must fall inside the burst; a counter already at 3000 would mean that nothing is
    // left to arrive.
    ASSERT_LT(shown(*h, GOLD_TEXT), 3000);
    // The burst was heading for 3000, so without a cap the remaining tokens would lift the counter
    // past the new 2500.
    data().info().setCurrentGold(2500); // spent 500 meanwhile
    EXPECT_EQ(shown(*h, GOLD_TEXT), 2500);
    for (int frame = 0; frame < 180; ++frame) {
        h->runFrames(1);
        EXPECT_LE(shown(*h, GOLD_TEXT), 2500) << "frame " << frame;
    }
    EXPECT_EQ(shown(*h, GOLD_TEXT), 2500);
}

TEST_F(RewardFxTest, BurstWhoseCounterOrTargetIsDestroyedStopsItsTokens) {
    // The first path removes the whole button with its counter text and icon; the second removes
    // only the icon and leaves the counter. The reboot in atHome rebuilds the button for the
    // second pass.
    for (const char* gone : {"Canvas/TopBar/Bar/btnGold", "Canvas/TopBar/Bar/btnGold/icon"}) {
        SCOPED_TRACE(gone);
        atHome(5);
        creditAndFly(GameReward::GOLD, 1000);
        h->runFor(0.3);
        ASSERT_GT(activeTokens(), 0);
        eng::destroy(h->find(gone));
        h->runFor(3);
        EXPECT_EQ(activeTokens(), 0) << "no token keeps flying to nowhere";
        EXPECT_EQ(gold(), 3000);
    }
}

TEST_F(RewardFxTest, PackGrantsFlyThroughTheLiveEffectAndKeepOtherHooks) {
    // Static, so the hook can count without capturing anything from this test's stack.
    static int reported = 0;
    // A copy is changed and written back, so the hooks already set are kept. This happens before
    // the boot, because the waking effect must add its own hook without dropping reportPurchase.
    PackGrantHooks hooks = PurchasePackData::grantHooks();
    hooks.reportPurchase = [](const std::string&) { ++reported; };
    PurchasePackData::setGrantHooks(hooks);
    atHome(4); // the effect wakes on this boot
    const PackGrantHooks& now = PurchasePackData::grantHooks();
    ASSERT_TRUE(now.showRewardFx);
    ASSERT_TRUE(now.reportPurchase);
    now.reportPurchase("pack");
    EXPECT_EQ(reported, 1);
    // Stored as if the pack had already paid out: 100 + 300 = 400, so the counter has to step back
    // to 100.
    data().info().setCurrentGem(400);
    const std::unique_ptr<GameReward> gems = reward(GameReward::GEM, 300);
    // The hook takes plain pointers; gems keeps ownership and outlives the run that follows.
    now.showRewardFx({gems.get()});
    EXPECT_EQ(shown(*h, GEM_TEXT), 100);
    h->runFor(3);
    EXPECT_EQ(shown(*h, GEM_TEXT), 400);
    PackGrantHooks cleared = PurchasePackData::grantHooks();
    cleared.reportPurchase = nullptr;
    PurchasePackData::setGrantHooks(cleared);
}

TEST_F(RewardFxTest, TopBarShowsOnlyOverViewsWithCounters) {
    atHome(6);
    auto& events = eng::ui::UiEvents::of(h->engine());
    struct Case {
        const char* event;
        bool bar;
    };
    // Going home between the two hidden views brings the bar back, so the pause case proves that
    // the bar hides again and did not merely stay hidden.
    for (const Case c : {Case{"GoTo MenuSetting", false}, Case{"GoTo MenuHome", true},
                         Case{"GoTo GamePause", false}, Case{"GoTo MenuHome", true}}) {
        events.send(c.event);
        h->runFrames(2);
        EXPECT_EQ(h->visible(BAR), c.bar) << c.event;
    }
}

} // namespace
