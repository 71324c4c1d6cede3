// The battle of the game scene, built the one way the game and the headless harness share: the battle
// templates, the battle objects (BattleScene.h), the scene's pool manager, and the controller subscribed
// to the named UI events when the scene is made, ahead of any screen. BattleHost keeps the battle
// context, the templates and the subscription as long as the controller's object lives.
// Building parses one animator controller per unit; nothing is spawned.
// The game's battle also holds the home board, which stands the player's army; a test roster is stood by
// the test.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Subscription.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleTemplates.h"

#include <filesystem>
#include <memory>

namespace eng {
class Engine;
}
class BattleContext;

class BattleHost final : public eng::Component {
public:
    // pOwned is null or the context itself.
    BattleHost(BattleContext& pContext, std::unique_ptr<BattleContext> pOwned, const BattleScene& pScene,
               BattleTemplates pTemplates);
    ~BattleHost() override;

    [[nodiscard]] BattleContext& context() const { return *mContext; }
    [[nodiscard]] const BattleScene& scene() const { return mScene; }
    [[nodiscard]] const BattleTemplates& templates() const { return mTemplates; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    BattleContext* mContext;
    std::unique_ptr<BattleContext> mOwned;
    BattleScene mScene;
    BattleTemplates mTemplates;
    eng::ui::Subscription mUiEvents;
};

// Builds the battle in the active scene over pContext (borrowed: it must outlive the battle objects).
// pAssetsRoot is the folder holding anim/ and physics/. Throws std::runtime_error when a controller or
// the layer table does not load.
BattleHost& buildBattle(eng::Engine& pEngine, BattleContext& pContext,
                        const std::filesystem::path& pAssetsRoot);
// The game's battle: the same, the host owning the context, with the home board over the player's roster.
BattleHost& buildBattle(eng::Engine& pEngine, std::unique_ptr<BattleContext> pContext,
                        const std::filesystem::path& pAssetsRoot);
