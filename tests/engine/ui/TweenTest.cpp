// Tweens stepped by the engine's frame: eases, delays, loops, sequences, callbacks, killing by target or
// handle, scaled and unscaled time, and targets that die mid-tween.
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::ui::Ease;
using eng::ui::TweenSystem;
using uitest::Box;
using uitest::UiFixture;

// Runs tweens through whole engine frames and checks the values they write, the callbacks they
// make and how many are left running. The fixture holds one image on a canvas, and tweens()
// fetches the system of the fixture's own engine, so no tween carries over from one test to the
// next. Values in the middle of a run are compared with a tolerance, since they depend on where a
// frame falls, while end values must be exact or nearly so. Callbacks capture locals by reference,
// so those must outlive the last frame that can call them.
TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Count closes the enum, so an ease added before it is covered without a change here.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(eng::ui::applyEase(static_cast<Ease>(i), 0), 0, 1e-5f);
        EXPECT_NEAR(eng::ui::applyEase(static_cast<Ease>(i), 1), 1, 1e-5f);
    }
    EXPECT_GT(eng::ui::applyEase(Ease::OutBack, 0.7f), 1); // overshoots
    EXPECT_FLOAT_EQ(eng::ui::applyEase(Ease::Linear, 0.3f), 0.3f);
}

// The members are public because the kill test's lambdas reach them through a TweenTest&, which
// protected access would not allow from the derived test class.
class TweenTest : public ::testing::Test {
public:
    TweenSystem& tweens() { return TweenSystem::of(f.h.engine()); }
    // Looked up on each call, and not to be used once imageObject has been destroyed.
    eng::ui::Image& image() { return *imageObject.getComponent<eng::ui::Image>(); }
    UiFixture f;
    // Must stay below f: members are initialised in order of declaration, and this one calls into
    // f.
    eng::GameObject& imageObject = f.addImage("image", Box{});
};

TEST_F(TweenTest, AFillRunsOverItsDurationAfterItsDelayAndCompletesOnce) {
    image().setFillAmount(0);
    int completed = 0, updates = 0;
    tweens()
        .fill(image(), 1, 1)
        .setEase(Ease::Linear)
        .setDelay(0.5f)
        .onComplete([&] { ++completed; })
        .onUpdate([&] { ++updates; });
    // The fill runs from 0.5 to 1.5. The checks fall at 0.5, where it is about to start, at 1.0,
    // half way, and at 2.0, well past the end, where a second completion would show.
    f.h.runFor(0.5);
    EXPECT_NEAR(image().fillAmount(), 0, 0.01f);
    f.h.runFor(0.5);
    EXPECT_NEAR(image().fillAmount(), 0.5f, 0.02f);
    f.h.runFor(1);
    EXPECT_FLOAT_EQ(image().fillAmount(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(updates, 50);
    EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, ATweenKilledByItsTargetNeverTouchesItAgain) {
    struct Case {
        const char* name;
        // Targets are matched by address, so each case hands back a plain pointer to a different
        // object.
        std::function<const void*(TweenTest&)> target;
    };
    const Case cases[] = {
        {"by the graphic", [](TweenTest& t) -> const void* { return &t.image(); }},
        {"by the game object", [](TweenTest& t) -> const void* { return &t.imageObject; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completed = 0;
        // The cases share one image, so position and colour are put back before new tweens start
        // from them.
        auto& rect = UiFixture::rect(imageObject);
        rect.anchoredPosition = {};
        image().color = eng::Color::white();
        tweens().fade(image(), 0, 1).onComplete([&] { ++completed; });
        tweens().move(rect, {100, 0}, 1).setLoops(-1, eng::ui::LoopType::Yoyo);
        tweens().color(image(), eng::Color::red(), 1);
        f.h.runFor(0.25);
        // Fade and colour belong to the image, the move to its rectangle. The graphic's address
        // ends the first two; the game object's address ends all three. The names are compared as
        // pointers, which works since both sides come from the same array.
        EXPECT_EQ(tweens().killTarget(c.target(*this)), c.name == cases[0].name ? 2 : 3);
        // Marker values: a fade or colour tween that survived would overwrite this colour during
        // the next two seconds, twice its duration.
        image().color = {0.1f, 0.2f, 0.3f, 0.4f};
        rect.anchoredPosition = {7, 7};
        f.h.runFor(2);
        EXPECT_EQ(image().color, (eng::Color{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_EQ(completed, 0);
        // In the first case the looping move is still running here and would go on into the
        // second.
        tweens().killAll();
    }
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    f.h.engine().time().setTimeScale(0);
    float scaled = 0, unscaled = 0;
    tweens().value(0, 1, 1, [&](float v) { scaled = v; }).setEase(Ease::Linear);
    tweens().value(0, 1, 1, [&](float v) { unscaled = v; }).setEase(Ease::Linear).setUnscaled();
    f.h.runFor(0.5);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 0.02f);
    // At scale 2 the next 0.25 counts double for the scaled tween, taking it from 0 to 0.5, while
    // the unscaled one goes from 0.5 to 0.75.
    f.h.engine().time().setTimeScale(2);
    f.h.runFor(0.25);
    EXPECT_NEAR(scaled, 0.5f, 0.02f);
    EXPECT_NEAR(unscaled, 0.75f, 0.02f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    std::vector<float> restart, yoyo;
    // No loop type is given here, and the checks below show that this means a restart.
    tweens().value(0, 1, 1, [&](float v) { restart.push_back(v); }).setEase(Ease::Linear).setLoops(2);
    tweens()
        .value(0, 1, 1, [&](float v) { yoyo.push_back(v); })
        .setEase(Ease::Linear)
        .setLoops(2, eng::ui::LoopType::Yoyo);
    // Half way through the second run both kinds stand at 0.5, so this point cannot tell them
    // apart. At 1.75 they differ: the restart is at 0.75, the yoyo on its way back at 0.25.
    f.h.runFor(1.5);
    EXPECT_NEAR(restart.back(), 0.5f, 0.02f);
    EXPECT_NEAR(yoyo.back(), 0.5f, 0.02f);
    f.h.runFor(0.25);
    EXPECT_NEAR(restart.back(), 0.75f, 0.02f);
    EXPECT_NEAR(yoyo.back(), 0.25f, 0.02f);
    // Both are past their two runs. The yoyo ends on the way back, so its final value is the start
    // value, 0.
    f.h.runFor(1);
    EXPECT_FLOAT_EQ(restart.back(), 1);
    EXPECT_FLOAT_EQ(yoyo.back(), 0);
    EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, ASequenceRunsItsPartsInOrderAndSideBySide) {
    std::vector<std::string> log;
    auto& rect = UiFixture::rect(imageObject);
    imageObject.transform().setLocalScale({1, 1, 1});
    auto seq = tweens().sequence(&imageObject);
    // The timeline: move and scale share 0 to 0.5, the interval lasts until 1.0, the callback
    // fires there, and the fade takes 1.0 to 1.5. The checks fall at 0.25, 0.75 and 1.75.
    seq.append(tweens().move(rect, {100, 0}, 0.5f).setEase(Ease::Linear).onComplete([&] {
           log.push_back("moved");
       }))
        .join(tweens().scale(imageObject.transform(), {2, 2, 1}, 0.5f).onComplete([&] {
            log.push_back("scaled");
        }))
        .appendInterval(0.5f)
        .appendCallback([&] { log.push_back("callback"); })
        .append(tweens().fade(image(), 0, 0.5f).onComplete([&] { log.push_back("faded"); }));
    // This is the sequence's own completion, and it comes after that of its last part.
    seq.settings().onComplete([&] { log.push_back("done"); });
    f.h.runFor(0.25);
    EXPECT_NEAR(rect.anchoredPosition.x, 50, 2);
    f.h.runFor(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "scaled"}));
    EXPECT_FLOAT_EQ(image().color.a, 1); // the fade waits for the interval
    f.h.runFor(1);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "scaled", "callback", "faded", "done"}));
    EXPECT_FLOAT_EQ(image().color.a, 0);
    EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, KillingByHandleCanCompleteAndADestroyedTargetEndsItsTweens) {
    int completed = 0;
    const eng::ui::TweenHandle h = tweens().fill(image(), 0, 10).onComplete([&] { ++completed; });
    f.h.runFrames(1);
    // One frame into ten seconds the fill is far from done, so a value of 0 and a call to
    // onComplete can come only from completing on kill.
    EXPECT_TRUE(tweens().kill(h, true));
    EXPECT_FLOAT_EQ(image().fillAmount(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens().kill(h)); // a stale handle does nothing
    EXPECT_FALSE(tweens().isRunning(h));

    // Three tweens tied to the object in different ways: by its rectangle, by a target passed
    // along, and from inside a sequence. None may complete after the object is gone, so the count
    // stays at 1.
    tweens().move(UiFixture::rect(imageObject), {10, 10}, 1).onComplete([&] { ++completed; });
    // This one writes to no widget; the last argument alone ties its life to the image.
    tweens().value(
        0, 1, 1, [](float) {}, &image());
    // The sequence itself has no target, yet it must not linger once its only part has ended.
    auto seq = tweens().sequence();
    seq.append(tweens().fill(image(), 1, 0.5f).onComplete([&] { ++completed; }));
    eng::destroy(&imageObject);
    f.h.runFor(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    float a = 0, b = 0;
    eng::ui::TweenHandle second;
    // The second tween is started from inside a completion, during the system's own step. It
    // begins at about 0.1 and ends at about 0.2, well within the 0.5 run below.
    tweens().value(0, 1, 0.1f, [&](float v) { a = v; }).onComplete([&] {
        second = tweens().value(0, 1, 0.1f, [&](float v) { b = v; });
    });
    const eng::ui::TweenHandle self = tweens().value(0, 1, 1, [](float) {});
    // Here one tween ends another from its update callback, while both are being stepped.
    tweens().value(0, 1, 1, [](float) {}).onUpdate([&] { tweens().kill(self); });
    f.h.runFor(0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(tweens().isRunning(self));
}

} // namespace
