// The framework's bootstrap component. One KGame per game (found or created on
// demand) owns the trusted clock, the ticker of the persistent timers, the
// framework's event dispatcher and a list of per-frame handlers. Every frame
// it ticks the timers and then calls the handlers, last registered first,
// both with the unscaled frame time, so pausing the game does not stop them.
// Initialising it sends one request to the time service (when configured).
//
// Also here: DontDestroyObject (keeps its object across scene changes) and
// CircleObject (the plain base of the ad objects, four empty hooks).
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Events.h"

#include <memory>
#include <vector>

class GameEncryption;
class IEncryption;
class TimeManager;
class TimerTaskManager;

class IUpdateHander {
public:
    virtual ~IUpdateHander() = default;
    virtual void onManagedUpdated(float pSecondsElapsed) = 0;
};

class KGame : public eng::Component {
public:
    KGame();
    ~KGame() override;

    // The instance: when unset or destroyed, the first KGame in the open scenes,
    // else a new object "KGame" with one (initialised as it is enabled).
    // Needs a current engine.
    [[nodiscard]] static KGame& Instance();
    [[nodiscard]] static KGame& getInstance() { return Instance(); }
    // The instance if one is set and alive; never creates one.
    [[nodiscard]] static KGame* existingInstance() { return mInstance.get(); }

    // Makes this the instance and initialises it (once per component).
    void setUp();
    void Init();
    [[nodiscard]] bool isInitialized() const { return mInitialized; }

    // Null before initialisation.
    [[nodiscard]] TimeManager* getTimeManager() const { return mTimeManager.get(); }
    [[nodiscard]] TimerTaskManager* getTimerTaskManager() const { return mTimerTaskManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }

    // Borrowed: a handler unregisters itself before it dies. Null is ignored;
    // the same handler may be registered twice.
    void registerUpdateHandler(IUpdateHander* pHandler);
    // Removes the first occurrence; null is ignored.
    void unregisterUpdateHandler(IUpdateHander* pHandler);
    [[nodiscard]] size_t updateHandlerCount() const { return mUpdateHandlers.size(); }

    // A routine that resumes once per frame on this component.
    eng::RoutineHandle startCoroutine(eng::Routine pRoutine) { return startRoutine(std::move(pRoutine)); }

    // The link cipher is never handed out.
    [[nodiscard]] IEncryption* getLinkEncryption() const { return nullptr; }

    static void RaiseEvent(const kestrix::GameEvent& pEvent);
    template <class T>
    [[nodiscard]] static EventSubscription AddListener(std::function<void(const T&)> pDelegate) {
        KGame& game = Instance();
        if (!game.mEventDispatcher) return {};
        return game.mEventDispatcher->addListener<T>(std::move(pDelegate));
    }
    // Nothing when there is no instance or it has no dispatcher yet.
    static void RemoveListener(const EventSubscription& pToken);

    void onApplicationFocus(bool pFocused) override;

protected:
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    static inline eng::Ref<KGame> mInstance;

    std::shared_ptr<GameEncryption> mLinkEncryption;
    std::unique_ptr<TimeManager> mTimeManager;
    std::unique_ptr<EventDispatcher> mEventDispatcher;
    std::unique_ptr<TimerTaskManager> mTimerTaskManager;
    std::vector<IUpdateHander*> mUpdateHandlers;
    bool mInitialized = false;
};

// Moves its object to the persistent scene when started.
class DontDestroyObject : public eng::Cloneable<DontDestroyObject> {
protected:
    void start() override;
};

class CircleObject {
public:
    virtual ~CircleObject() = default;
    virtual void onDestroy() {}
    virtual void onResume() {}
    virtual void onPause(bool /*isPaused*/) {}
    virtual void onNewDay() {}
};
