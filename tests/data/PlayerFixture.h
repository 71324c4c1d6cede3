// A headless engine with a started framework and the player data built from
// the shipped tables on its memory preferences; reboot() drops the player
// data (as closing the game does, after a save) and builds it again on the
// same preferences.
#pragma once

#include "data/AssetCollection.h"
#include "data/GameData.h"
#include "framework/KGame.h"
#include "framework/Settings.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace playertest {

inline const std::shared_ptr<AssetCollection>& shippedAssets() {
    static const std::shared_ptr<AssetCollection> assets = AssetCollection::loadFromFolder(VT_SOURCE_DIR);
    return assets;
}

inline const Settings& shippedSettings() {
    static const Settings settings = [] {
        std::string error;
        auto loaded = Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
        if (!loaded) throw std::runtime_error(error);
        return *loaded;
    }();
    return settings;
}

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h.create("KGame").addComponent<KGame>();
        AssetCollection::setInstance(shippedAssets());
        boot();
    }
    void TearDown() override {
        GameData::destroyInstance();
        AssetCollection::setInstance(nullptr);
    }

    GameData& boot() {
        return *(data = &GameData::createFromAsset(*shippedAssets(), h.prefs(), shippedSettings()));
    }
    // Saves, drops the player data and builds it again from the same preferences.
    GameData& reboot() {
        data->save();
        GameData::destroyInstance();
        return boot();
    }
    // Drops the player data without saving, then builds it again: what was not saved is lost.
    GameData& dropAndBoot() {
        GameData::destroyInstance();
        return boot();
    }

    testkit::HeadlessEngine h;
    GameData* data = nullptr;
};

// Counts raises of one event class while it lives.
template <class T> class EventCounter {
public:
    EventCounter() : mToken(Events::instance().AddListener<T>([this](const T&) { ++count; })) {}
    int count = 0;

private:
    EventSubscription mToken;
};

} // namespace playertest
