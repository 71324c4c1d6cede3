// Shared test helpers: a backend that counts commits, a store over it with
// the shipped profile cipher, and a small profile tree with every value type.
#pragma once

#include "framework/DataGroup.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/ListData.h"
#include "framework/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace testing_store {

// One slot in memory stands for the whole file: the key is ignored, so a save under another key
// replaces the same text. An unset content means nothing was saved and gives the caller's default,
// while an empty string counts as saved text and is returned.
class CountingFile : public IFileData {
public:
    void saveContent(const std::string& /*pKey*/, const std::string& pText) override { content = pText; }
    std::optional<std::string> loadContent(const std::string& /*pKey*/,
                                           const std::string& pDefault) override {
        return content.value_or(pDefault);
    }
    // The count rises even when commitSucceeds is false, so it counts attempts. A refused commit
    // does not undo saveContent, which has already replaced the text.
    bool commit() override {
        ++commits;
        return commitSucceeds;
    }
    std::optional<std::string> content;
    int commits = 0;
    bool commitSucceeds = true;
};

// The file is read on the first call and the result is kept for the process. If loading fails, the
// failure is recorded just once, in whichever test called first; later calls return default
// settings without a message.
inline const Settings& shippedSettings() {
    static const Settings settings = [] {
        std::string error;
        auto loaded = Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
        if (!loaded) {
            ADD_FAILURE() << error;
            return Settings{};
        }
        return *loaded;
    }();
    return settings;
}

// Ciphers come from the same key table, so text written through one store can be read through
// another.
inline std::shared_ptr<GameEncryption> profileCipher() {
    return GameEncryption::create(shippedSettings().profileKeyTable);
}

// A store over a CountingFile (kept borrowed in file) with the profile cipher.
struct Store {
    explicit Store(std::optional<std::string> pText = std::nullopt) {
        auto backend = std::make_unique<CountingFile>();
        backend->content = std::move(pText);
        // The pointer has to be taken before the move below, which leaves backend null. It stays
        // usable only while the saver that received the backend is alive.
        file = backend.get();
        saver = OneKeyDataSaver::create("gS", std::move(backend));
        saver->setDataEncryption(profileCipher());
    }
    std::unique_ptr<OneKeyDataSaver> saver;
    CountingFile* file = nullptr;
};

// Ids count within their own group, so gold in a group with id 1 under a root keyed "g0" is stored
// under "g0.1.0".
class WalletGroup : public DataGroup {
public:
    explicit WalletGroup(int pId) : DataGroup(pId) {
        gold = addData(IntegerData::create(0, 100));
        gems = addData(LongData::create(1, 5));
        music = addData(BoolData::create(2, true));
    }
    // These are borrowed pointers: addData takes over the node and hands back its address, so they
    // end with the group.
    IntegerData* gold;
    LongData* gems;
    BoolData* music;
};

// The shape the stored-text fixture was written with; never reorder its ids.
class ProfileTree : public DataGroup {
public:
    ProfileTree() : DataGroup(0) {
        wallet = addData(std::make_unique<WalletGroup>(1));
        name = addData(StringData::create(2, "PLAYER"));
        speed = addData(FloatData::create(3, 1.0f));
        bonus = addData(ProtectedFloatData::create(4, 0.0f));
        levels = addData(ListIntegerData::create(5, 0));
        stamps = addData(ListLongData::create(6, 0));
        tags = addData(ListStringData::create(7, ""));
        ratios = addData(FloatArrayString::create(8, 0.0f));
    }
    // Keys the tree as "g0", attaches the store and loads it.
    void attachAndLoad(DataSaver& pSaver) {
        // Loading looks values up by key in the saver, so both must be set before it runs.
        setKey("g0");
        setDataSaver(&pSaver);
        load();
        postLoad();
    }
    void fillSample() {
        wallet->gold->setValue(123456);
        wallet->gems->setValue(-9876543210LL);
        wallet->music->setValue(false);
        name->setValue("KNIGHT ÉLAN");
        speed->setValue(2.75f);
        bonus->setValue(-1.5f);
        levels->addValue(3).addValue(-1).addValue(40);
        // Long enough to cross the 255-byte key table more than once.
        for (int i = 0; i < 80; ++i)
            levels->addValue(i * 1009);
        stamps->addValue(1700000000000LL);
        // The empty tag sits between two others on purpose. Alone it would save as empty text and
        // come back as no entry.
        tags->addValue("a").addValue("").addValue("c");
        ratios->addValue(0.25f).addValue(1e-3f);
    }
    // Repeats the values of fillSample by hand, so the two must be changed together; levels holds
    // 3 + 80 = 83 numbers.
    void expectSample() const {
        EXPECT_EQ(wallet->gold->getValue(), 123456);
        EXPECT_EQ(wallet->gems->getValue(), -9876543210LL);
        EXPECT_FALSE(wallet->music->getValue());
        EXPECT_EQ(name->getValue(), "KNIGHT ÉLAN");
        EXPECT_FLOAT_EQ(speed->getValue(), 2.75f);
        EXPECT_FLOAT_EQ(bonus->getValue(), -1.5f);
        std::vector<int> expectedLevels{3, -1, 40};
        for (int i = 0; i < 80; ++i)
            expectedLevels.push_back(i * 1009);
        EXPECT_EQ(levels->getValues(), expectedLevels);
        EXPECT_EQ(stamps->getValues(), (std::vector<int64_t>{1700000000000LL}));
        EXPECT_EQ(tags->getValues(), (std::vector<std::string>{"a", "", "c"}));
        EXPECT_EQ(ratios->getValues(), (std::vector<float>{0.25f, 1e-3f}));
    }
    WalletGroup* wallet;
    StringData* name;
    FloatData* speed;
    ProtectedFloatData* bonus;
    ListIntegerData* levels;
    ListLongData* stamps;
    ListStringData* tags;
    FloatArrayString* ratios;
};

} // namespace testing_store
