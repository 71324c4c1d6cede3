// Start-up of the game and the map scene loader. GameInit, on the first
// scene's object that survives scene changes, brings the game up in the frame
// it is enabled (settings, framework, asset collection, battle layers,
// player data, then the user-interface root) and saves the whole player tree when
// the app is paused or resumed, gains or loses focus, and when it is
// disabled (which includes shutting down). Splash waits for the player data,
// loads "Game_H" and the map scene beside it and unloads "Splash".
// BackgroundLoader swaps the map scene. A table that cannot be used stops
// start-up with one message (startupError()); nothing is saved after that.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <memory>
#include <string>

class AssetCollection;
class KGame;
namespace eng {
class GameObject;
}

class GameInit : public eng::Cloneable<GameInit> {
public:
    eng::Ref<KGame> kGame;
    // Loaded from contentRoot when not set in the scene.
    std::shared_ptr<AssetCollection> assetCollection;
    eng::Ref<eng::GameObject> gameUI;
    eng::Ref<eng::GameObject> loadingView; // kept for the loading screen; not used here
    bool errorCatched = false;             // not used
    // The folder holding assets/ and Res/.
    std::filesystem::path contentRoot;
    // contentRoot, or the engine's content root when it is not set: where start-up reads from.
    [[nodiscard]] std::filesystem::path resolvedContentRoot() const;

    // Why the last start-up stopped; empty when it did not.
    [[nodiscard]] static const std::string& startupError() { return mStartupError; }

    void onApplicationPause(bool pPaused) override;
    void onApplicationFocus(bool pFocused) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void startUp();
    void saveAll();

    static inline std::string mStartupError;
    bool mStarted = false;
};

class BackgroundLoader : public eng::Cloneable<BackgroundLoader> {
public:
    // Records the name and starts loading the scene additively.
    std::shared_ptr<eng::AsyncOperation> loadCurrentBackground(const std::string& pSceneName);
    // Swaps to the map scene the mission counter names now.
    void updateBackground();
    void loadBackground(const std::string& pSceneName);

    bool isLoading = false;
    [[nodiscard]] const std::string& lastBackgroundSceneName() const { return mLastBackgroundSceneName; }

private:
    eng::Routine swapRoutine(std::string pSceneName);

    std::string mLastBackgroundSceneName;
};

class Splash : public eng::Cloneable<Splash> {
public:
    eng::Ref<BackgroundLoader> backgroundLoader;

protected:
    void start() override;

private:
    eng::Routine loadRoutine();
};

namespace vantrel {
// Reached by nothing in the game; kept for scenes that carry it.
class MenuScene : public eng::Cloneable<MenuScene> {
public:
    static inline int battle = 0;
    // Stores the number and loads the scene "aaa" in place of all open scenes.
    void startBattle(int pBattle);
};
} // namespace vantrel

// Does nothing; reached by nothing.
class MenuScene : public eng::Cloneable<MenuScene> {};

class VantrelMenu : public eng::Cloneable<VantrelMenu> {
public:
    void StartBattle() {}
};
