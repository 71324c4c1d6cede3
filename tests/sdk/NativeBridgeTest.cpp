/*
 * Holds the desktop bridge and the test fake to one contract for static calls into a Java helper
 * class, named by class, method and JNI signature. The typed suite builds either bridge through
 * makeBridge, with the same link pattern and boot time, and runs the same tables over both. A call
 * that matches nothing answers an empty optional, which differs from a void method's answer, an
 * optional holding an empty value. The plain tests after it cover what belongs to one bridge: link
 * formatting and the system clock for the desktop one, scripted state and call records for the
 * fake.
 */
#include "sdk/LinuxNativeBridge.h"

#include "tests/testkit/FakeNativeBridge.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// JNI form of the class name, with slashes for dots; findClass and callStatic are both given it
// this way.
const std::string KNATIVE = "com/kestrix/game/util/KNative";
const std::string LINK_PATTERN = "https://store.example/app/{0}";

std::optional<eng::NativeValue> call(eng::NativeBridge& pBridge, const std::string& pMethod,
                                     const std::string& pSignature,
                                     std::vector<eng::NativeValue> pArgs = {}) {
    return pBridge.callStatic(KNATIVE, pMethod, pSignature, pArgs);
}

// One specialization per bridge hides how it is set up: the desktop one takes pattern and clock in
// its constructor, the fake through setters. A further type in Bridges needs its own
// specialization, or the suite does not link.
template <class T> std::unique_ptr<eng::NativeBridge> makeBridge();
template <> std::unique_ptr<eng::NativeBridge> makeBridge<LinuxNativeBridge>() {
    // A fixed clock of 42 replaces the system one, so the table can expect an exact value from
    // both bridges.
    return std::make_unique<LinuxNativeBridge>(LINK_PATTERN, [] { return int64_t{42}; });
}
template <> std::unique_ptr<eng::NativeBridge> makeBridge<FakeNativeBridge>() {
    auto bridge = std::make_unique<FakeNativeBridge>();
    bridge->setMarketLinkPattern(LINK_PATTERN);
    bridge->setBootMillis(42);
    return bridge;
}

// The desktop stand-in and the test fake answer the helper's methods alike.
template <class T> class NativeBridgeContract : public ::testing::Test {};
using Bridges = ::testing::Types<LinuxNativeBridge, FakeNativeBridge>;
TYPED_TEST_SUITE(NativeBridgeContract, Bridges);

TYPED_TEST(NativeBridgeContract, AnswersTheHelperMethodsByNameAndSignature) {
    auto bridge = makeBridge<TypeParam>();
    struct Case {
        const char* method;
        const char* signature;
        std::vector<eng::NativeValue> args;
        eng::NativeValue expected;
    };
    // In the signatures the types in brackets are the arguments and the last one is the result: Z
    // is a boolean, J a 64-bit integer, V no result. The variant's type must fit too, hence the
    // int64_t around 42.
    const Case cases[] = {
        {"config", "(Landroid/content/Context;)V", {eng::NativeValue{}}, eng::NativeValue{}},
        {"isAppInstalled", "(Ljava/lang/String;)Z", {std::string("com.other.app")}, false},
        {"getMarketLink",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {std::string("com.kestrix.vantrel")},
         std::string("https://store.example/app/com.kestrix.vantrel")},
        {"isOnline", "()Z", {}, true},
        {"getMillisSinceBoot2", "()J", {}, int64_t{42}},
        {"showToast", "(Ljava/lang/String;)V", {std::string("hi")}, eng::NativeValue{}},
    };
    EXPECT_TRUE(bridge->findClass(KNATIVE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto answer = call(*bridge, c.method, c.signature, c.args);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
    }
    EXPECT_EQ(bridge->versionCode(), VT_VERSION_CODE);
}

// Each refused call departs from a valid one in a single point: the class, the method name, the
// result type, a missing argument, an argument of the wrong type, one argument too many.
TYPED_TEST(NativeBridgeContract, UnknownClassMethodSignatureOrArgumentsAnswerNothing) {
    auto bridge = makeBridge<TypeParam>();
    EXPECT_FALSE(bridge->findClass("com/kestrix/game/util/Other"));
    EXPECT_FALSE(bridge->callStatic("com/kestrix/game/util/Other", "isOnline", "()Z", {}).has_value());
    EXPECT_FALSE(call(*bridge, "getMillisSinceBoot", "()J").has_value()) << "the method is ...Boot2";
    EXPECT_FALSE(call(*bridge, "isOnline", "()I").has_value());
    EXPECT_FALSE(call(*bridge, "getMarketLink", "(Ljava/lang/String;)Ljava/lang/String;").has_value());
    EXPECT_FALSE(call(*bridge, "showToast", "(Ljava/lang/String;)V", {int64_t{1}}).has_value());
    EXPECT_FALSE(call(*bridge, "isOnline", "()Z", {true}).has_value());
}

// The space becomes %20, & becomes %26 and = becomes %3D. Left raw, they could end the value early
// or add a parameter where the slot stands in a query string.
TYPED_TEST(NativeBridgeContract, PackageIsEncodedIntoTheLink) {
    auto bridge = makeBridge<TypeParam>();
    auto answer =
        call(*bridge, "getMarketLink", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("a b&c=d")});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(std::get<std::string>(*answer), "https://store.example/app/a%20b%26c%3Dd");
}

// A pattern without a slot comes back unchanged, and one with two slots gets the package in both
// places.
TEST(LinuxNativeBridge, MarketLinkPatternFillsEverySlot) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"https://s/{0}", "https://s/p.q"},
        {"https://s/?id={0}&ref={0}", "https://s/?id=p.q&ref=p.q"},
        {"https://s/fixed", "https://s/fixed"},
        {"{0}{0}", "p.qp.q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(LinuxNativeBridge::formatMarketLink(c.pattern, "p.q"), c.expected);
    }
}

TEST(LinuxNativeBridge, DefaultBootClockIsTheSystemBootClock) {
    LinuxNativeBridge bridge;
    // The bridge is read between two direct readings of the same clock. As that clock does not run
    // backwards, the answer must lie between them, and no tolerance is needed.
    const int64_t before = LinuxNativeBridge::systemBootMillis();
    auto answer = call(bridge, "getMillisSinceBoot2", "()J");
    const int64_t after = LinuxNativeBridge::systemBootMillis();
    ASSERT_TRUE(answer.has_value());
    const int64_t millis = std::get<int64_t>(*answer);
    EXPECT_GT(before, 0);
    EXPECT_LE(before, millis);
    EXPECT_LE(millis, after);
}

TEST(FakeNativeBridge, BootClockAdvancesAndDropsOnReboot) {
    FakeNativeBridge bridge;
    // Each use of boot() is a recorded call, so the count at the end depends on how often this
    // helper runs.
    auto boot = [&] { return std::get<int64_t>(*call(bridge, "getMillisSinceBoot2", "()J")); };
    const int64_t start = boot();
    EXPECT_GT(start, 0);
    bridge.advanceBootMillis(1500);
    EXPECT_EQ(boot(), start + 1500);
    bridge.reboot(20);
    EXPECT_EQ(boot(), 20);
    EXPECT_LT(boot(), start) << "a reboot must read smaller than before";
    // The four calls are the start value, the reading after the advance and two after the reboot.
    // A further boot() in a check would raise the number.
    EXPECT_EQ(bridge.callCount("getMillisSinceBoot2"), 4);
}

TEST(FakeNativeBridge, ScriptedAnswersAndAMissingHelperClass) {
    FakeNativeBridge bridge;
    bridge.setOnline(false);
    bridge.setInstalled("com.other.app", true);
    bridge.setVersionCode(77);
    EXPECT_EQ(*call(bridge, "isOnline", "()Z"), eng::NativeValue{false});
    EXPECT_EQ(*call(bridge, "isAppInstalled", "(Ljava/lang/String;)Z", {std::string("com.other.app")}),
              eng::NativeValue{true});
    call(bridge, "showToast", "(Ljava/lang/String;)V", {std::string("saved")});
    EXPECT_EQ(bridge.toasts(), std::vector<std::string>{"saved"});
    EXPECT_EQ(bridge.versionCode(), 77);

    // Without the class the whole helper is gone: even isOnline, which answered above, now yields
    // nothing.
    bridge.setHelperClassPresent(false);
    EXPECT_FALSE(bridge.findClass(KNATIVE));
    EXPECT_FALSE(call(bridge, "isOnline", "()Z").has_value());
    // The three are isOnline, isAppInstalled and showToast; reading the version code and looking
    // up the class do not count as calls.
    EXPECT_EQ(bridge.calls().size(), 3u) << "unanswered calls are not recorded";
}

} // namespace
