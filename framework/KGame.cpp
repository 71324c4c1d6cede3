/*
 * Finds or creates the single framework component, builds its services once and drives them each
 * frame. Enabling the component leads through setUp to Init, which creates the clock, dispatcher
 * and timers; update does nothing until then. The static event functions reach the dispatcher
 * through the shared instance reference.
 */
#include "framework/KGame.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/GameEncryption.h"
#include "framework/KConfig.h"
#include "framework/TimeManager.h"
#include "framework/TimerTask.h"

#include <algorithm>

KGame::KGame() = default;
KGame::~KGame() = default;

KGame& KGame::Instance() {
    if (KGame* game = mInstance.get()) return *game;
    eng::Engine& engine = eng::Engine::current();
    // A component found here is only recorded; its services are built when it is enabled.
    if (KGame* found = engine.scenes().findObjectOfType<KGame>()) {
        mInstance = found;
        return *found;
    }
    eng::GameObject* object = engine.scenes().createObject("KGame");
    KGame& created = object->addComponent<KGame>();
    // An object that is not active yet (a scene still being built) is enabled later.
    mInstance = &created;
    return created;
}

void KGame::setUp() {
    // The component set up last becomes the instance, even when another one was recorded before.
    mInstance = this;
    Init();
}

void KGame::onEnable() {
    setUp();
}

void KGame::Init() {
    if (mInitialized) return;
    mInitialized = true;
    gameObject().engine().time().setTargetFrameRate(60);
    // The key table is taken once, here, so KConfig must be configured first; a table set later
    // does not reach this cipher.
    mLinkEncryption = GameEncryption::create(KConfig::linkKeyTable());
    mUpdateHandlers.clear();
    mTimeManager = std::make_unique<TimeManager>(*this);
    mEventDispatcher = std::make_unique<EventDispatcher>();
    mTimerTaskManager = std::make_unique<TimerTaskManager>(*this);
}

void KGame::update() {
    if (!mInitialized) return;
    const float dt = gameObject().engine().time().unscaledDeltaTime();
    mTimerTaskManager->update(dt);
    // Last first, so a handler that unregisters itself does not disturb the calls still to come.
    for (size_t i = mUpdateHandlers.size(); i-- > 0;) {
        // A handler may remove others too. If the last of three removes itself and the second, one
        // is left: index 1 is skipped and index 0 still runs.
        if (i >= mUpdateHandlers.size()) continue;
        if (IUpdateHander* handler = mUpdateHandlers[i]) handler->onManagedUpdated(dt);
    }
}

void KGame::registerUpdateHandler(IUpdateHander* pHandler) {
    if (pHandler) mUpdateHandlers.push_back(pHandler);
}

void KGame::unregisterUpdateHandler(IUpdateHander* pHandler) {
    if (!pHandler) return;
    const auto it = std::find(mUpdateHandlers.begin(), mUpdateHandlers.end(), pHandler);
    if (it != mUpdateHandlers.end()) mUpdateHandlers.erase(it);
}

void KGame::onApplicationFocus(bool pFocused) {
    if (mInitialized) mTimeManager->onApplicationFocus(pFocused);
}

void KGame::onDestroy() {
    if (mInitialized) mEventDispatcher->clearAll();
}

void KGame::RaiseEvent(const kestrix::GameEvent& pEvent) {
    // Raising may create the component, whereas RemoveListener uses only an existing one, so
    // unsubscribing late does not bring a new KGame to life.
    KGame& game = Instance();
    if (game.mEventDispatcher) game.mEventDispatcher->raise(pEvent);
}

void KGame::RemoveListener(const EventSubscription& pToken) {
    KGame* game = mInstance.get();
    if (game && game->mEventDispatcher) game->mEventDispatcher->removeListener(pToken);
}

void DontDestroyObject::start() {
    gameObject().engine().scenes().dontDestroyOnLoad(&gameObject());
}
