/*
 * Exercises the stored value types through their save and load texts, mostly one node at a time,
 * with a whole tree and store used just where the saver's part matters. A typical check sets a
 * value, takes the text from getSaveString, feeds it to a second node with loadFromString and
 * compares the two. Masked numbers are saved as a mask and the value XORed with it, so helper
 * functions undo the mask and let the checks look at the plain number. The changed flag is
 * followed throughout, because it tells apart a value that needs saving from one that matches its
 * text.
 */
#include "TestStore.h"

#include "engine/core/Random.h"
#include "framework/internal/TextParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using testing_store::Store;

namespace {

// The two decimal parts of an "a,b" text.
std::pair<int64_t, int64_t> parts(const std::string& pText) {
    const auto pieces = vt_text::split(pText, ',');
    EXPECT_EQ(pieces.size(), 2u) << pText;
    // Both pieces must be decimal numbers, as the results are used without a check. A missing
    // piece throws from at() and so ends the test.
    return {*vt_text::parseLong(pieces.at(0)), *vt_text::parseLong(pieces.at(1))};
}

class ValueTypes : public ::testing::Test {
protected:
    // Masks are drawn at random; a fixed seed gives the same ones in each run, so a failure can be
    // repeated.
    void SetUp() override { eng::seedRandom(2024); }
};

TEST_F(ValueTypes, IntegerMaskChangesOnlyWithTheValue) {
    IntegerData data(1, 0);
    const auto zero = parts(*data.getSaveString());
    EXPECT_EQ(zero.first, zero.second) << "0 under mask m saves m,m";
    EXPECT_GE(zero.first, 10);
    EXPECT_LT(zero.first, 1000);

    // Setting the value it already holds is no change: the flag stays down and the old mask is
    // kept, so the saved text is the same.
    data.setValue(0);
    EXPECT_FALSE(data.isDataChanged());
    EXPECT_EQ(parts(*data.getSaveString()), zero);

    for (int v = 1; v < 6; ++v)
        data.setValue(v);
    EXPECT_TRUE(data.isDataChanged());
    const auto five = parts(*data.getSaveString());
    // XOR with the mask gives the value back: under mask 12 the number 5 is saved as "12,9", and
    // 12 ^ 9 is 5.
    EXPECT_EQ(five.first ^ five.second, 5);

    IntegerData loaded(1, 0);
    loaded.loadFromString(*data.getSaveString());
    EXPECT_EQ(loaded.getValue(), 5);
    EXPECT_FALSE(loaded.isDataChanged());
}

// Adding past the end wraps to the lowest number; it neither stops at the maximum nor fails.
TEST_F(ValueTypes, IntegerAddWrapsAround) {
    IntegerData data(1, INT_MAX);
    data.addValue(1);
    EXPECT_EQ(data.getValue(), INT_MIN);
    LongData big(2, LLONG_MAX);
    big.addValue(1);
    EXPECT_EQ(big.getValue(), LLONG_MIN);
}

TEST_F(ValueTypes, LongMinusOneHasAllOnesInTheHighWord) {
    LongData data(1, -1);
    const auto [mask, masked] = parts(*data.getSaveString());
    // Under mask 12, -1 is saved as -13. The upper 32 bits stay all ones, which shows that the
    // mask reaches only into the low word.
    EXPECT_EQ(masked, -1 ^ mask);
    // The cast makes the shift fill with zeros; a signed shift would copy the sign bit and spoil
    // the comparison.
    EXPECT_EQ(static_cast<uint64_t>(masked) >> 32, 0xFFFFFFFFu);
    LongData loaded(1);
    loaded.loadFromString(*data.getSaveString());
    EXPECT_EQ(loaded.getValue(), -1);
}

TEST_F(ValueTypes, LoadsMarkDirtyOnlyForChangedBoolFloatString) {
    BoolData flag(1, true);
    flag.loadFromString("0");
    EXPECT_FALSE(flag.getValue());
    // For these types a load that changes the value raises the flag, and one that brings the same
    // value does not. The integer above stays unflagged even though its value changed.
    EXPECT_TRUE(flag.isDataChanged());
    BoolData seven(1, false);
    seven.loadFromString("7");
    EXPECT_TRUE(seven.getValue());

    FloatData same(2, 1.5f);
    same.loadFromString("1.5");
    EXPECT_FALSE(same.isDataChanged());
    same.loadFromString("2.25");
    EXPECT_TRUE(same.isDataChanged());
    EXPECT_FLOAT_EQ(same.getValue(), 2.25f);

    FloatData exact(3);
    exact.setValue(0.1f);
    FloatData back(3);
    back.loadFromString(*exact.getSaveString());
    // The text is the shortest one that reads back as the same float, so the reloaded value can be
    // compared exactly.
    EXPECT_EQ(*exact.getSaveString(), "0.1");
    EXPECT_EQ(back.getValue(), 0.1f);
}

TEST_F(ValueTypes, EmptyStringReloadsAsTheDefault) {
    Store s;
    DataGroup root(0);
    auto* text = root.addData(StringData::create(1, "HERO"));
    root.setKey("g0");
    root.setDataSaver(s.saver.get());
    text->setValue("");
    root.save();
    // The empty text is really stored, as the default "absent" does not come back. It is the load
    // that treats empty text like no value and keeps "HERO".
    EXPECT_EQ(s.saver->getString("g0.1", "absent"), "");

    DataGroup fresh(0);
    auto* reloaded = fresh.addData(StringData::create(1, "HERO"));
    fresh.setKey("g0");
    fresh.setDataSaver(s.saver.get());
    fresh.load();
    EXPECT_EQ(reloaded->getValue(), "HERO");
}

TEST_F(ValueTypes, ListsPadSaveAndReload) {
    ListIntegerData list(1, 0);
    EXPECT_EQ(*list.getSaveString(), "");
    list.loadFromString("");
    EXPECT_EQ(list.count(), 0);

    // Writing past the end fills the gap with the list's default, so index 3 of an empty list
    // gives four entries.
    list.setValueAt(3, 7);
    EXPECT_EQ(list.getValues(), (std::vector<int>{0, 0, 0, 7}));
    EXPECT_TRUE(list.isDataChanged());
    // An index outside the list is ignored: -1 is below it, and 4 is one past the last of four
    // entries. Reading out of range gives the default.
    list.setValueAt(-1, 5);
    list.removeValueAt(4);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.getValueAt(9), 0);
    EXPECT_EQ(*list.getSaveString(), "0,0,0,7");

    ListIntegerData loaded(1, 0);
    loaded.loadFromString("0,0,0,7");
    EXPECT_EQ(loaded.getValues(), list.getValues());
    EXPECT_FALSE(loaded.isDataChanged());

    ListStringData strings(2);
    // A list with one empty string and a list with none have the same text, so the entry is lost
    // on reload.
    strings.addValue("");
    EXPECT_EQ(*strings.getSaveString(), "");
    ListStringData reloaded(2);
    reloaded.loadFromString(*strings.getSaveString());
    EXPECT_EQ(reloaded.count(), 0);

    ListIntegerData dupes(3);
    dupes.addValue(4).addValue(2).addValue(4);
    // Removes both fours, not just the first.
    dupes.removeValue(4);
    EXPECT_EQ(dupes.getValues(), (std::vector<int>{2}));
}

// The widest numbers fill the whole text of a list, a pair or a long pair.
TEST_F(ValueTypes, NumberTextsHoldTheExtremes) {
    ListIntegerData ints(1);
    ints.addValue(INT_MIN).addValue(-1).addValue(0).addValue(INT_MAX);
    EXPECT_EQ(*ints.getSaveString(), "-2147483648,-1,0,2147483647");
    ListLongData longs(2);
    longs.addValue(INT64_MIN).addValue(INT64_MAX);
    EXPECT_EQ(*longs.getSaveString(), "-9223372036854775808,9223372036854775807");
    ListLongData one(3);
    one.addValue(-7);
    EXPECT_EQ(*one.getSaveString(), "-7");
    EXPECT_EQ(vt_text::formatIntPair(INT64_MIN, INT64_MAX), "-9223372036854775808,9223372036854775807");

    ListIntegerData reloaded(4);
    reloaded.loadFromString(*ints.getSaveString());
    EXPECT_EQ(reloaded.getValues(), ints.getValues());
    // Goes through the mask as well, so the extremes must survive the XOR, the text and the way
    // back.
    for (const int value : {INT_MIN, -1, INT_MAX}) {
        IntegerData data(5, 0);
        data.setValue(value);
        IntegerData loaded(5, 0);
        loaded.loadFromString(*data.getSaveString());
        EXPECT_EQ(loaded.getValue(), value);
    }
}

// Fields of a ProtectedFloat text "m,v;m,v": the integer part and the fraction digits.
std::pair<int64_t, int64_t> floatParts(const std::string& pText) {
    const auto halves = vt_text::split(pText, ';');
    EXPECT_EQ(halves.size(), 2u);
    const auto main = parts(std::string(halves.at(0)));
    const auto sub = parts(std::string(halves.at(1)));
    // Each half has its own mask, and each carries its own sign.
    return {main.first ^ main.second, sub.first ^ sub.second};
}

TEST_F(ValueTypes, ProtectedFloatKeepsFourDecimalsAndTheSign) {
    struct Case {
        float value;
        int64_t main;
        int64_t sub;
    };
    // The fraction is kept as ten-thousandths, rounded: 123.45678 gives 4568 and 0.00004 gives 0.
    // In -0.25 the integer part is 0 and can't hold a sign, so the fraction is -2500. The nearest
    // float to 99999.99 is 99999.9921875, yet 9900 is expected, not 9922, so the digits must
    // follow the short decimal form.
    const Case cases[] = {
        {0.05f, 0, 500},    {1.09f, 1, 900},          {12.5f, 12, 5000}, {0.0f, 0, 0},
        {-1.5f, -1, -5000}, {-0.25f, 0, -2500},       {-7.0f, -7, 0},    {123.45678f, 123, 4568},
        {0.00004f, 0, 0},   {99999.99f, 99999, 9900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ProtectedFloatData data(1);
        data.setValue(c.value);
        EXPECT_EQ(floatParts(*data.getSaveString()), std::make_pair(c.main, c.sub));
        ProtectedFloatData loaded(1);
        loaded.loadFromString(*data.getSaveString());
        EXPECT_FLOAT_EQ(loaded.getValue(), static_cast<float>(c.sub) / 10000.0f + static_cast<float>(c.main));
    }
    ProtectedFloat f;
    EXPECT_EQ(f.setValue(0.05f).getValue(), 0.05f);
    EXPECT_EQ(f.setValue(1.09f).getValue(), 1.09f);
    EXPECT_EQ(f.setValue(-1.5f).getValue(), -1.5f);
    EXPECT_EQ(f.setValue(1.0f).addValue(0.5f).getValue(), 1.5f);
}

TEST_F(ValueTypes, ProtectedFloatDataCopyHoldsTheDefaultUnderTheSameKey) {
    ProtectedFloatData data(4, 2.5f);
    data.setKey("g0.4");
    data.setValue(9.0f);
    // The copy starts from the default of 2.5, not from the 9.0 set above, but keeps the id and
    // key.
    const auto copy = data.copy();
    EXPECT_EQ(copy->getId(), 4);
    EXPECT_EQ(copy->getKey(), "g0.4");
    EXPECT_FLOAT_EQ(copy->getValue(), 2.5f);
}

// One damaged stored value keeps the default and never throws.
TEST_F(ValueTypes, TextsThatDoNotParseKeepTheValue) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FunData>()> make;
        std::vector<std::string> texts;
        // The check casts without testing the type, so it must name the same type that make
        // creates in that row.
        std::function<void(const FunData&)> check;
    };
    // The texts fail in different ways: a missing or extra part, a non-number, a leading space, or
    // a number too large for the type, such as 99999999999 for an int.
    const Case cases[] = {
        {"int",
         [] { return IntegerData::create(1, 11); },
         {"abc", "5", "1,2,3", "1,x", "99999999999,1", ",", " 1,2"},
         [](const FunData& d) { EXPECT_EQ(static_cast<const IntegerData&>(d).getValue(), 11); }},
        {"long",
         [] { return LongData::create(1, 12); },
         {"1;2", "1,", "x,1", "1,2,"},
         [](const FunData& d) { EXPECT_EQ(static_cast<const LongData&>(d).getValue(), 12); }},
        {"float",
         [] { return FloatData::create(1, 1.5f); },
         {"1.5x", "x", "1,5"},
         [](const FunData& d) { EXPECT_EQ(static_cast<const FloatData&>(d).getValue(), 1.5f); }},
        {"bool",
         [] { return BoolData::create(1, true); },
         {"yes", "0x", "true"},
         [](const FunData& d) { EXPECT_TRUE(static_cast<const BoolData&>(d).getValue()); }},
        {"protected float",
         [] { return ProtectedFloatData::create(1, 3.25f); },
         {"1,2", "1,2;3", "1,2;3,4;5,6", "a,b;c,d"},
         [](const FunData& d) {
             EXPECT_FLOAT_EQ(static_cast<const ProtectedFloatData&>(d).getValue(), 3.25f);
         }},
        {"int list",
         [] {
             // The list starts with an entry so that a half-read text would show. "1,x,3" must not
             // leave the 1 behind or clear the 8.
             auto l = ListIntegerData::create(1);
             l->addValue(8);
             return l;
         },
         {"1,x,3", "1,,3", "4000000000"},
         [](const FunData& d) {
             EXPECT_EQ(static_cast<const ListIntegerData&>(d).getValues(), std::vector<int>{8});
         }},
        {"float list",
         [] { return FloatArrayString::create(1); },
         {"0.5,nope"},
         [](const FunData& d) { EXPECT_EQ(static_cast<const FloatArrayString&>(d).count(), 0); }},
    };
    for (const auto& c : cases) {
        for (const auto& text : c.texts) {
            SCOPED_TRACE(std::string(c.name) + " <- \"" + text + "\"");
            // A new node for each text keeps one bad load from hiding the effect of the next.
            auto node = c.make();
            // Building the node can raise the flag, as addValue does for the list, so it is
            // lowered first and the last check sees the load alone.
            node->setDataChanged(false);
            node->loadFromString(text);
            c.check(*node);
            EXPECT_FALSE(node->isDataChanged());
        }
    }
}

} // namespace
