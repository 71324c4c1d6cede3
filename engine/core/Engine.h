// The engine context: owns time, input, scenes, the template store, routines,
// delayed actions, frame hooks and the services, and runs one frame at a time.
// Engine::current() is the most recently constructed Engine still alive; tests
// build their own and swap services through the setters. Lower layers
// (physics, navigation, animation, tweens, rendering) plug into the frame only
// through addFrameHook. Single-threaded: call everything from the main thread.
// Cost: the live components that use each per-frame hook (Component::frameHooks) are listed in scene
// then tree order and the lists are kept until something changes them (such a component going live or
// not, an object moved, re-ordered or removed); each dispatch (fixedUpdate, update, lateUpdate) copies
// its list and walks no tree, so a frame allocates nothing of its own once warm. Components that use no
// hook cost the frame nothing. The rare platform notices walk the tree.
#pragma once

#include "engine/core/Delays.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Disposable.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

class Platform;

// A per-Engine subsystem of a lower layer (the physics scene, the crowd, the animator list, the UI
// event hub), made on first use by Engine::system<T>() and destroyed after every object, so that
// components may still reach it from onDisable and onDestroy while the engine shuts down.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem() = default;
};

// Where a frame hook runs; the argument it gets is in brackets.
enum class FrameStage {
    PhysicsStep,     // each fixed step, after every fixedUpdate [fixedDeltaTime]
    PhysicsContacts, // right after PhysicsStep [fixedDeltaTime]
    FixedCrowd,      // after PhysicsContacts [fixedDeltaTime]
    PreUpdate,       // before the components' update [deltaTime]
    Tweens,          // after routines and delayed actions [deltaTime]
    Animate,         // after Tweens [deltaTime]
    Crowd,           // after Animate [deltaTime]
    Render,          // between Platform::beginRender and endRender [unscaledDeltaTime]
    Draw,            // after Render, before Platform::endRender: the renderer draws [unscaledDeltaTime]
    FrameEnd,        // last, after the deferred destroys [unscaledDeltaTime]
    Count
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Destroys every object (onDisable/onDestroy run), then the services.
    ~Engine();

    // The end of a run while its result can still be acted on: destroys every
    // object (what they save on the way out reaches the preferences), then
    // flushes the preferences, once more when the first flush fails. False when
    // both failed; prefs().lastError() says why.
    [[nodiscard]] bool shutDown();

    // Asserts that an Engine exists.
    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool hasCurrent();

    // Runs one frame of pSeconds of unscaled time (see Engine.cpp for the phases).
    void frame(double pSeconds);
    void frameNanos(int64_t pNanos);

    [[nodiscard]] Time& time() { return mTime; }
    [[nodiscard]] Input& input() { return mInput; }
    [[nodiscard]] SceneManager& scenes() { return *mScenes; }
    // Inactive store of templates for instantiate(); never loaded, never unloaded.
    [[nodiscard]] Scene& templates() { return *mTemplates; }
    [[nodiscard]] RoutineScheduler& routines() { return mRoutines; }
    [[nodiscard]] DelayQueue& delays() { return mDelays; }

    // pHook runs in every pass of pStage, in the order hooks were added;
    // dispose the handle to remove it (safe from inside the hook).
    Disposable addFrameHook(FrameStage pStage, std::function<void(float)> pHook);

    // The engine's one T (an EngineSystem constructible from Engine&), made on first use.
    template <class T> T& system() {
        static_assert(std::is_base_of_v<EngineSystem, T>, "systems derive from eng::EngineSystem");
        if (T* found = findSystem<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        mSystems.push_back({&systemKey<T>, std::move(owned)});
        return ref;
    }
    // The engine's T, or null when nothing has asked for one yet (or the engine is past tearing it down).
    template <class T> [[nodiscard]] T* findSystem() const {
        for (const auto& entry : mSystems)
            if (entry.key == &systemKey<T>) return static_cast<T*>(entry.system.get());
        return nullptr;
    }

    // Services. Each getter returns the installed one; setters take ownership
    // (null restores the default).
    [[nodiscard]] Prefs& prefs() { return *mPrefs; }
    void setPrefs(std::unique_ptr<Prefs> pPrefs);
    [[nodiscard]] DeviceClock& clock() { return *mClock; }
    void setClock(std::unique_ptr<DeviceClock> pClock);
    [[nodiscard]] Resources& resources() { return *mResources; }
    // Null restores files under contentRoot()/assets.
    void setResources(std::unique_ptr<Resources> pResources);
    // The folder holding the game's assets/ and the rest of what it ships; the
    // executable's folder until set. Setting it also reads resources from its assets/.
    [[nodiscard]] const std::filesystem::path& contentRoot() const { return mContentRoot; }
    void setContentRoot(std::filesystem::path pRoot);
    [[nodiscard]] Http& http() { return *mHttp; }
    void setHttp(std::unique_ptr<Http> pHttp);
    [[nodiscard]] NativeBridge& nativeBridge() { return *mNativeBridge; }
    void setNativeBridge(std::unique_ptr<NativeBridge> pBridge);
    [[nodiscard]] UrlOpener& urlOpener() { return *mUrlOpener; }
    void setUrlOpener(std::unique_ptr<UrlOpener> pOpener);
    [[nodiscard]] App& app() { return *mApp; }
    void setApp(std::unique_ptr<App> pApp);

    // Borrowed; null for headless runs.
    void setPlatform(Platform* pPlatform) { mPlatform = pPlatform; }
    [[nodiscard]] Platform* platform() const { return mPlatform; }

    void requestQuit() { mQuitRequested = true; }
    [[nodiscard]] bool quitRequested() const { return mQuitRequested; }
    // Delivered at once to every live component (the platform calls these in phase 1).
    void sendApplicationPause(bool pPaused);
    void sendApplicationFocus(bool pFocused);

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend class Scene;
    friend class Transform;
    friend void destroy(GameObject*);
    friend void destroy(Component*);

    template <class T> static constexpr char systemKey = 0; // one address per system type
    struct SystemEntry {
        const void* key = nullptr;
        std::unique_ptr<EngineSystem> system;
    };

    struct Hook {
        std::function<void(float)> fn;
        Disposable handle;
    };
    using HookList = std::vector<std::shared_ptr<Hook>>;

    void queueStart(Component& pComponent);
    void queueDestroy(Object& pTarget, bool pIsObject);
    void runPendingStarts();
    void runFixedSteps();
    void runHooks(FrameStage pStage, float pDt);
    // Calls pVisit(Component&) for every live component, in scene then tree order.
    template <class F> void walkLiveTree(F&& pVisit) const;
    // Appends every live component to pOut, in scene then tree order.
    void liveComponents(std::vector<Component*>& pOut) const;
    // Marks the kept list of live components stale (see mLiveEpoch).
    void liveSetChanged() { ++mLiveEpoch; }
    // Calls pFn(Component*) for each component that was live when the walk began, of all of them or of
    // those that use pHook (the list is taken first, onto the shared walk stack above the lists of the
    // walks it is nested in, so a hook may start another walk and a warm walk does not allocate).
    template <class F> void forEachLiveComponent(F&& pFn, uint8_t pHook = 0);
    // Brings the kept hook lists up to date with mLiveEpoch.
    void refreshLiveLists();
    void dispatch(void (Component::*pHook)(), uint8_t pHookBit, const char* pWhere);
    void processDestroys();
    void destroyNow(GameObject& pObject);
    void destroyNow(Component& pComponent);

    Time mTime;
    Input mInput;
    RoutineScheduler mRoutines{mTime};
    DelayQueue mDelays{mTime};
    std::unique_ptr<Prefs> mPrefs;
    std::unique_ptr<DeviceClock> mClock;
    std::filesystem::path mContentRoot;
    std::unique_ptr<Resources> mResources;
    std::unique_ptr<Http> mHttp;
    std::unique_ptr<NativeBridge> mNativeBridge;
    std::unique_ptr<UrlOpener> mUrlOpener;
    std::unique_ptr<App> mApp;
    std::unique_ptr<SceneManager> mScenes;
    std::unique_ptr<Scene> mTemplates;
    std::array<HookList, static_cast<size_t>(FrameStage::Count)> mHooks;
    std::vector<SystemEntry> mSystems; // creation order; destroyed in reverse
    // The lists of the component walks, nested walks stacked, kept with its capacity.
    std::vector<Component*> mWalkStack;
    // The live components that use fixedUpdate, update and lateUpdate, as of mLiveListEpoch; rebuilt by a
    // walk that finds mLiveEpoch moved on. Every path that makes such a component live or not, or moves
    // or removes an object, bumps mLiveEpoch, so no list holds a component that was freed.
    std::array<std::vector<Component*>, 3> mHookLists;
    uint64_t mLiveEpoch = 1;
    uint64_t mLiveListEpoch = 0;
    // The queues of starts and destroys, and the spare buffer each swaps with to run a batch.
    std::vector<Ref<Component>> mPendingStarts, mStartBatch;
    std::vector<std::pair<Ref<Object>, bool>> mPendingDestroys, mDestroyBatch;
    // The child snapshots of GameObject::refreshLive, nested calls stacked, kept with its capacity.
    std::vector<GameObject*> mChildStack;
    Platform* mPlatform = nullptr;
    Engine* mPrevious = nullptr;
    bool mQuitRequested = false;
};

} // namespace eng
