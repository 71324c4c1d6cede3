#include "data/GameInit.h"

#include "data/AssetCollection.h"
#include "data/DataError.h"
#include "data/GameData.h"
#include "data/LogicGeneral.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/KConfig.h"
#include "framework/KGame.h"
#include "framework/Settings.h"

void GameInit::onEnable() {
    if (mStarted) return;
    mStarted = true;
    mStartupError.clear();
    try {
        startUp();
    } catch (const DataError& e) {
        mStartupError = std::string("start-up stopped: ") + e.what();
    }
    if (mStartupError.empty()) return;
    eng::logError(mStartupError);
    // Without a window nobody reads the log in time: end the run, which reports the message.
    eng::Engine& engine = gameObject().engine();
    if (engine.platform() == nullptr) engine.requestQuit();
}

std::filesystem::path GameInit::resolvedContentRoot() const {
    return contentRoot.empty() ? gameObject().engine().contentRoot() : contentRoot;
}

void GameInit::startUp() {
    const std::filesystem::path root = resolvedContentRoot();
    std::string error;
    const auto settingsPath = root / "assets" / "settings.json";
    const std::optional<Settings> settings = Settings::loadFile(settingsPath.string(), error);
    if (!settings) throw DataError("settings.json", "", error);
    KConfig::configure(*settings);
    // Before the clock asks the time service: a reply before the player data exists is refused.
    GameData::installServerDateHook();

    KGame* game = kGame.get();
    if (!game) game = gameObject().getComponent<KGame>();
    if (game) {
        game->setUp();
    } else {
        (void)KGame::Instance();
    }

    if (!assetCollection) assetCollection = AssetCollection::loadFromFolder(root);
    AssetCollection::setInstance(assetCollection);

    if (!VantrelGameLayer::loadValue(&error)) throw DataError("physics/layers.json", "", error);

    GameData::createFromAsset(*assetCollection, gameObject().engine().prefs(), *settings);

    if (eng::GameObject* ui = gameUI.get()) ui->setActive(true);
}

// Without player data (start-up failed) a save would only add a second error to the first.
void GameInit::saveAll() {
    if (GameData* data = GameData::instance(); data && GameData::isDataReady()) data->save();
}

void GameInit::onApplicationPause(bool /*pPaused*/) {
    saveAll();
}
void GameInit::onApplicationFocus(bool /*pFocused*/) {
    saveAll();
}
void GameInit::onDisable() {
    saveAll();
}
// The player data lives as long as the start-up object, which lives for the whole run.
void GameInit::onDestroy() {
    GameData::destroyInstance();
}

// BackgroundLoader

std::shared_ptr<eng::AsyncOperation> BackgroundLoader::loadCurrentBackground(const std::string& pSceneName) {
    mLastBackgroundSceneName = pSceneName;
    return gameObject().engine().scenes().loadSceneAsync(pSceneName, true);
}

void BackgroundLoader::updateBackground() {
    loadBackground(LogicGeneral::calcMapBackground());
}

void BackgroundLoader::loadBackground(const std::string& pSceneName) {
    startRoutine(swapRoutine(pSceneName));
}

eng::Routine BackgroundLoader::swapRoutine(std::string pSceneName) {
    isLoading = false;
    if (!mLastBackgroundSceneName.empty() && mLastBackgroundSceneName == pSceneName) {
        co_await eng::nextFrame();
        co_return;
    }
    isLoading = true;
    eng::SceneManager& scenes = gameObject().engine().scenes();
    std::shared_ptr<eng::AsyncOperation> load;
    if (mLastBackgroundSceneName.empty()) {
        load = loadCurrentBackground(pSceneName);
    } else {
        // Unloading a scene destroys every object it holds, embedded ones included.
        auto unload = scenes.unloadSceneAsync(mLastBackgroundSceneName);
        while (!unload->isDone())
            co_await eng::nextFrame();
        load = loadCurrentBackground(pSceneName);
    }
    while (!load->isDone())
        co_await eng::nextFrame();
    load->setAllowSceneActivation(true);
    isLoading = false;
    co_await eng::nextFrame();
}

// Splash

void Splash::start() {
    startRoutine(loadRoutine());
}

eng::Routine Splash::loadRoutine() {
    co_await eng::nextFrame();
    while (GameData::instance() == nullptr || !GameData::isDataReady())
        co_await eng::nextFrame();
    eng::SceneManager& scenes = gameObject().engine().scenes();
    auto game = scenes.loadSceneAsync("Game_H", true);
    game->setAllowSceneActivation(false);
    std::shared_ptr<eng::AsyncOperation> map;
    if (BackgroundLoader* loader = backgroundLoader.get()) {
        map = loader->loadCurrentBackground(LogicGeneral::calcMapBackground());
    } else {
        map = scenes.loadSceneAsync(LogicGeneral::calcMapBackground(), true);
    }
    // Either load reporting done is enough to move on. The game scene, held
    // back from activating, reports done by waiting at 0.9; it is first in the
    // queue, so the map load cannot finish before it activates.
    while (!game->isDone() && game->progress() < 0.9f && !map->isDone())
        co_await eng::nextFrame();
    game->setAllowSceneActivation(true);
    scenes.unloadSceneAsync("Splash");
}

void vantrel::MenuScene::startBattle(int pBattle) {
    battle = pBattle;
    gameObject().engine().scenes().loadSceneAsync("aaa");
}
