// LoadingView: the always-present overlay of the game scene. It covers the way into a battle, a retry and
// the way home with a 2.5 s message (game time) and two spinners, sends the player into the battle
// ("GoTo GamePlay", back disabled) and announces the home screen (EventHomeAppear) once the map scene is
// loaded; it also shows a free "processing" message on EventProcessingVisibility. A new player (mission
// 1) goes straight into the first battle. Each message's timer is independent and never cancelled: a
// second message replaces the text, and the first timer still ends with the flags set then.
// Subscriptions end with the component. Cost per frame: two rotations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Subscription.h"
#include "framework/Events.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
namespace ui {
class Text;
}
} // namespace eng
class BackgroundLoader;

class LoadingView final : public eng::Component {
public:
    static constexpr float MESSAGE_SECONDS = 2.5f;
    static constexpr float SPIN_DEGREES_PER_SECOND = -270.0f;
    static constexpr const char* MSG_PREPARE = "PREPARING FOR BATTLE. PLEASE WAIT...";
    static constexpr const char* MSG_PVP = "LOOKING FOR TROUBLE. PLEASE WAIT...";
    static constexpr const char* MSG_HOME = "GOING HOME. PLEASE WAIT...";

    eng::Ref<eng::GameObject> viewContainer;
    eng::Ref<eng::GameObject> icon;
    eng::Ref<eng::GameObject> iconProcess;
    eng::Ref<eng::ui::Text> messageView;
    eng::Ref<eng::GameObject> loadingHub;
    eng::Ref<eng::GameObject> processingHub;
    eng::Ref<eng::ui::Text> processMessageView;
    eng::Ref<BackgroundLoader> backgroundLoader;
    bool pendingPlay = false;
    bool playingGame = false;
    bool pendingRestart = false;
    bool pendingGoingHome = false;
    float iconRz = 0;

    void prepareStartGame();
    // Shows pMessage on the loading hub and ends the step pSeconds of game time later.
    void view(const std::string& pMessage, float pSeconds);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void onEndStep();
    void onUiEvent(std::string_view pName);
    void announceHome();
    eng::Routine waitForLoader();

    std::vector<EventSubscription> mBus;
    eng::ui::Subscription mUiEvents;
};
