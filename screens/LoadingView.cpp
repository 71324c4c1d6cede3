/*
 * Covers the changes between menu and battle with a message shown for a set time. A request sets a
 * pending flag and calls view(), whose delayed end step reads the flags and makes the change.
 * playingGame records whether a battle is on, so that going home is accepted just from there. The
 * same container also shows the processing message, which follows its own event and has no timer.
 */
#include "screens/LoadingView.h"

#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameInit.h"
#include "data/LogicGeneral.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "framework/RxUtils.h"
#include "screens/GameUI.h"

#include <algorithm>

namespace {
void setActive(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}
} // namespace

void LoadingView::start() {
    Events& bus = Events::instance();
    mBus.push_back(
        bus.AddListener<EventStartNormalGame>([this](const EventStartNormalGame&) { prepareStartGame(); }));
    mBus.push_back(bus.AddListener<EventStartPvpGame>([this](const EventStartPvpGame&) {
        pendingPlay = true;
        view(MSG_PVP, MESSAGE_SECONDS);
    }));
    mBus.push_back(bus.AddListener<EventRestartNormalGame>([this](const EventRestartNormalGame&) {
        pendingRestart = true;
        view(MSG_PREPARE, MESSAGE_SECONDS);
    }));
    mBus.push_back(bus.AddListener<EventProcessingVisibility>([this](const EventProcessingVisibility& e) {
        // Both hubs share the container, so the loading hub is switched off here, as view() does
        // with the processing hub.
        setActive(viewContainer, e.visible);
        setActive(loadingHub, false);
        setActive(processingHub, e.visible);
        if (e.visible)
            if (eng::ui::Text* t = processMessageView.get()) t->setText(e.message);
    }));
    mUiEvents =
        eng::ui::UiEvents::of(gameObject().engine()).subscribe([this](const eng::ui::UiEvent& pEvent) {
            onUiEvent(pEvent.name);
        });

    // A player on level 1 goes straight into the battle; everyone else, and a start without game
    // data, begins with the cover hidden.
    if (GameData::instance() != nullptr && LogicGeneral::levelToPlay() == 1)
        prepareStartGame();
    else
        setActive(viewContainer, false);
}

void LoadingView::onDestroy() {
    // The listeners capture this object directly, so they must not outlive it.
    mBus.clear();
    mUiEvents.reset();
}

void LoadingView::prepareStartGame() {
    pendingPlay = true;
    view(MSG_PREPARE, MESSAGE_SECONDS);
}

void LoadingView::onUiEvent(std::string_view pName) {
    // Ignored outside a battle. playingGame is cleared below, so a repeated event does not start a
    // second trip home.
    if (pName != "GoTo MenuHome" || !playingGame) return;
    pendingGoingHome = true;
    playingGame = false;
    // Started before the message, so the loading can use the time the message is shown; onEndStep
    // waits for what is left.
    if (BackgroundLoader* loader = backgroundLoader.get()) loader->updateBackground();
    view(MSG_HOME, MESSAGE_SECONDS);
}

void LoadingView::view(const std::string& pMessage, float pSeconds) {
    setActive(loadingHub, true);
    setActive(processingHub, false);
    setActive(viewContainer, true);
    if (eng::ui::Text* t = messageView.get()) t->setText(pMessage);
    // Never cancelled: each message's end step runs with the flags of its moment.
    eng::Ref<LoadingView> self = this;
    (void)RxUtils::actionDelay(pSeconds, [self](int64_t) {
        if (LoadingView* v = self.get()) v->onEndStep();
    });
}

// Handles one pending flag per call, in the order play, restart, home. If play and home are both
// pending, the first end step starts the battle and the second goes home. With no flag set it just
// hides the cover.
void LoadingView::onEndStep() {
    if (pendingPlay) {
        pendingPlay = false;
        playingGame = true;
        // Off until the start tap, when GamePlayView sets it again according to the level.
        GameUI::setBackBtnEnable(false);
        // Sent before the cover goes, so the battle screen is asked for while the message still
        // hides the change.
        eng::ui::UiEvents::of(gameObject().engine()).send("GoTo GamePlay");
        setActive(viewContainer, false);
    } else if (pendingRestart) {
        // No "GoTo GamePlay" is sent on a restart; this step restores playingGame and uncovers the
        // screen.
        playingGame = true;
        pendingRestart = false;
        setActive(viewContainer, false);
    } else if (pendingGoingHome) {
        pendingGoingHome = false;
        BackgroundLoader* loader = backgroundLoader.get();
        // The container stays up in this branch; announceHome hides it once the wait is over.
        if (loader != nullptr && loader->isLoading) {
            (void)startRoutine(waitForLoader());
        } else {
            announceHome();
        }
    } else {
        setActive(viewContainer, false);
    }
}

eng::Routine LoadingView::waitForLoader() {
    // Checked once a frame; announced on the first frame the loader is idle (or gone).
    while (backgroundLoader && backgroundLoader->isLoading)
        co_await eng::nextFrame();
    announceHome();
}

void LoadingView::announceHome() {
    // Raised before the cover is hidden, so listeners are told while it still stands.
    Events::instance().Raise(EventHomeAppear{});
    setActive(viewContainer, false);
}

void LoadingView::update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate. Both spinners
    // share the angle and stay in step when the hubs change.
    iconRz += gameObject().engine().time().deltaTime() * SPIN_DEGREES_PER_SECOND;
    const eng::Quat rotation = eng::Quat::euler(0, 0, iconRz);
    for (const eng::Ref<eng::GameObject>& spinner : {icon, iconProcess})
        if (eng::GameObject* o = spinner.get()) o->transform().setLocalRotation(rotation);
}
