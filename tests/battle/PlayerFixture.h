// Test helpers for the rules and the roster: a headless engine with the
// player data built over the shipped tables and an in-memory store, a
// roster of its own over a commit-counting store, and a scripted source of
// the rules' random draws.
#pragma once

#include "data/GameData.h"
#include "data/GameTables.h"
#include "data/LogicGeneral.h"
#include "data/SlotManager.h"
#include "engine/ui/UiEvents.h"
#include "framework/DataSaver.h"
#include "framework/GameEncryption.h"
#include "framework/Settings.h"
#include "tests/data/ScriptedDraws.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playertest {

// A backend that keeps one text and counts commits.
class CountingFile final : public IFileData {
public:
    void saveContent(const std::string& /*pKey*/, const std::string& pText) override { *mText = pText; }
    std::optional<std::string> loadContent(const std::string& /*pKey*/,
                                           const std::string& pDefault) override {
        return mText->empty() ? pDefault : *mText;
    }
    bool commit() override {
        ++*mCommits;
        return true;
    }
    explicit CountingFile(std::shared_ptr<std::string> pText, std::shared_ptr<int> pCommits)
        : mText(std::move(pText)), mCommits(std::move(pCommits)) {}

private:
    std::shared_ptr<std::string> mText;
    std::shared_ptr<int> mCommits;
};

inline const Settings& shippedSettings() {
    static const Settings settings = [] {
        std::string error;
        auto loaded = Settings::loadFile(std::string(VT_SOURCE_DIR) + "/assets/settings.json", error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded.value_or(Settings{});
    }();
    return settings;
}

// The player data over the shipped tables (optionally trimmed to pMissions
// missions), at mission pMission, inside a headless engine.
class Player {
public:
    explicit Player(int pMission = 1, int pMissions = -1) : mMissions(pMissions) {
        build();
        mData->setLevelToPlay(pMission);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    [[nodiscard]] GameData& data() { return *mData; }
    [[nodiscard]] testkit::HeadlessEngine& engine() { return mEngine; }
    void setMission(int pMission) { mData->setLevelToPlay(pMission); }
    // Saves the whole tree, drops the player data and builds it again from the store (a restart).
    void restart() {
        mData->save();
        mData.reset();
        build();
    }

private:
    void build() {
        GameTables tables = GameTables::loadFromFolder(VT_SOURCE_DIR);
        if (mMissions >= 0) tables.missions.resize(static_cast<size_t>(mMissions));
        auto store = OneKeyDataSaver::create("gS", PrefFileData::create(mEngine.prefs()));
        mData = std::make_unique<GameData>("g0", std::move(store), std::move(tables), shippedSettings());
    }

    testkit::HeadlessEngine mEngine{7};
    int mMissions;
    std::unique_ptr<GameData> mData;
};

// A roster of its own over a store whose text outlives it, so a second
// roster can load what the first saved. Nothing is loaded until load().
class Roster {
public:
    explicit Roster(GameData& pData, std::shared_ptr<std::string> pText = std::make_shared<std::string>())
        : mText(std::move(pText)) {
        mStore = OneKeyDataSaver::create("r", std::make_unique<CountingFile>(mText, mCommits));
        // The store's text format needs its cipher (the pairs are Base64 under it).
        mStore->setDataEncryption(GameEncryption::create(shippedSettings().profileKeyTable));
        mRoster = std::make_unique<SlotManager>(1, pData.unitManager());
        mRoster->setKey("r0");
        mRoster->setDataSaver(mStore.get());
    }
    [[nodiscard]] SlotManager& operator*() { return *mRoster; }
    [[nodiscard]] SlotManager* operator->() { return mRoster.get(); }
    [[nodiscard]] int commits() const { return *mCommits; }
    // What was committed, for a second roster to load.
    [[nodiscard]] const std::shared_ptr<std::string>& text() const { return mText; }

private:
    std::shared_ptr<std::string> mText;
    std::shared_ptr<int> mCommits = std::make_shared<int>(0);
    std::unique_ptr<OneKeyDataSaver> mStore;
    std::unique_ptr<SlotManager> mRoster;
};

// Records the named UI events sent while it lives.
class UiEventRecorder {
public:
    UiEventRecorder()
        : mSubscription(eng::ui::UiEvents::current().subscribe(
              [this](const eng::ui::UiEvent& pEvent) { events.emplace_back(pEvent.name); })) {}
    UiEventRecorder(const UiEventRecorder&) = delete;
    UiEventRecorder& operator=(const UiEventRecorder&) = delete;
    std::vector<std::string> events;

private:
    eng::ui::Subscription mSubscription;
};

} // namespace playertest
