#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"

void registerGameScenes(eng::SceneManager& pScenes) {
    pScenes.registerScene("Splash", [](eng::Scene& pScene) { pScene.createObject("Splash"); });
}
