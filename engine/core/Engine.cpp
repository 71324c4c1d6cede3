#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/internal/Guarded.h"
#include "engine/services/Platform.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace eng {

namespace {
std::vector<Engine*>& engineStack() {
    static std::vector<Engine*> stack;
    return stack;
}

// A queue and its spare buffer trade places every pass: both are grown to the larger capacity of the
// two, so that a later queue as long as any before does not allocate, whichever buffer it lands in.
template <class V> void matchCapacity(V& pA, V& pB) {
    const size_t most = std::max(pA.capacity(), pB.capacity());
    pA.reserve(most);
    pB.reserve(most);
}
} // namespace

Engine::Engine()
    : mPrefs(std::make_unique<MemoryPrefs>()), mClock(std::make_unique<SystemDeviceClock>()),
      mContentRoot(executableFolder()),
      mResources(std::make_unique<FileResources>((mContentRoot / "assets").string())),
      mHttp(std::make_unique<OfflineHttp>()), mNativeBridge(std::make_unique<NullNativeBridge>()),
      mUrlOpener(std::make_unique<LoggingUrlOpener>()),
      mApp(std::make_unique<CallbackApp>([this] { requestQuit(); })) {
    engineStack().push_back(this);
    mScenes = std::make_unique<SceneManager>(*this);
    mTemplates.reset(new Scene(*this, "Templates"));
}

Engine::~Engine() {
    mScenes->destroyEverything();
    processDestroys();
    mTemplates->destroyAll();
    mDelays.clear();
    while (!mSystems.empty()) {
        // Popped before it is deleted, so a system's destructor no longer finds itself.
        std::unique_ptr<EngineSystem> last = std::move(mSystems.back().system);
        mSystems.pop_back();
        last.reset();
    }
    for (auto& list : mHooks)
        list.clear();
    auto& stack = engineStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

bool Engine::shutDown() {
    mScenes->destroyEverything();
    processDestroys();
    return mPrefs->flush() || mPrefs->flush();
}

Engine& Engine::current() {
    assert(!engineStack().empty() && "no Engine exists");
    return *engineStack().back();
}

bool Engine::hasCurrent() {
    return !engineStack().empty();
}

void Engine::frame(double pSeconds) {
    frameNanos(std::llround(pSeconds * Time::NANOS_PER_SECOND));
}

// One frame, in this order:
//  1 platform events (input, focus, pause, quit)   2 time   3 scene operations
//  4 pending start calls
//  5 fixed steps: while the scaled accumulator holds 0.02 s: pending starts, every
//    fixedUpdate, PhysicsStep, PhysicsContacts and FixedCrowd hooks
//  6 HTTP poll   7 PreUpdate hooks, pending starts, update   8 routines
//  9 delayed actions due   10 Tweens, Animate, Crowd hooks   11 lateUpdate
//  12 render (Render, then Draw hooks, between the platform's begin and end)   13 deferred destroys
//  14 FrameEnd hooks
// Starts are also flushed before each fixed step and before update, so an object
// created mid-frame is started before its first fixedUpdate or update.
void Engine::frameNanos(int64_t pNanos) {
    if (mPlatform) mPlatform->pollEvents(*this);
    mInput.beginFrame();
    mTime.beginFrame(pNanos);
    mScenes->processOperations();
    runPendingStarts();
    runFixedSteps();
    detail::guarded("http poll", [this] { mHttp->poll(); });
    runHooks(FrameStage::PreUpdate, mTime.deltaTime());
    runPendingStarts();
    dispatch(&Component::update, Component::UPDATE, "update");
    mRoutines.tick();
    mDelays.tick();
    runHooks(FrameStage::Tweens, mTime.deltaTime());
    runHooks(FrameStage::Animate, mTime.deltaTime());
    runHooks(FrameStage::Crowd, mTime.deltaTime());
    dispatch(&Component::lateUpdate, Component::LATE_UPDATE, "lateUpdate");
    if (mPlatform) mPlatform->beginRender();
    runHooks(FrameStage::Render, mTime.unscaledDeltaTime());
    runHooks(FrameStage::Draw, mTime.unscaledDeltaTime());
    if (mPlatform) mPlatform->endRender();
    processDestroys();
    runHooks(FrameStage::FrameEnd, mTime.unscaledDeltaTime());
}

void Engine::runFixedSteps() {
    while (mTime.takeFixedStep()) {
        runPendingStarts();
        mTime.mInFixedStep = true;
        dispatch(&Component::fixedUpdate, Component::FIXED_UPDATE, "fixedUpdate");
        const float dt = mTime.fixedDeltaTime();
        runHooks(FrameStage::PhysicsStep, dt);
        runHooks(FrameStage::PhysicsContacts, dt);
        runHooks(FrameStage::FixedCrowd, dt);
        mTime.mInFixedStep = false;
    }
}

Disposable Engine::addFrameHook(FrameStage pStage, std::function<void(float)> pHook) {
    assert(pStage < FrameStage::Count);
    auto hook = std::make_shared<Hook>();
    hook->fn = std::move(pHook);
    hook->handle = Disposable::create();
    mHooks[static_cast<size_t>(pStage)].push_back(hook);
    return hook->handle;
}

void Engine::runHooks(FrameStage pStage, float pDt) {
    HookList& list = mHooks[static_cast<size_t>(pStage)];
    // Hooks added during the pass wait for the next one.
    const size_t n = list.size();
    bool anyDisposed = false;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        std::shared_ptr<Hook> h = list[i];
        if (h->handle.isDisposed()) {
            anyDisposed = true;
            continue;
        }
        detail::guarded("frame hook", [&] { h->fn(pDt); });
        anyDisposed = anyDisposed || h->handle.isDisposed();
    }
    if (anyDisposed)
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const auto& h) { return h->handle.isDisposed(); }),
            list.end());
}

void Engine::queueStart(Component& pComponent) {
    mPendingStarts.emplace_back(&pComponent);
}

void Engine::runPendingStarts() {
    // Starts may create components that need starting too; bounded against runaway chains. The batch
    // is the spare buffer, handed back afterwards so that both keep their capacity (a nested run finds
    // no spare and takes a fresh one).
    for (int pass = 0; pass < 100 && !mPendingStarts.empty(); ++pass) {
        std::vector<Ref<Component>> batch = std::move(mStartBatch);
        batch.clear();
        batch.swap(mPendingStarts);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->mStartQueued = false;
            if (c->mStarted || !c->mLive) continue; // requeued when it next goes live
            c->mStarted = true;
            detail::guarded("start", [c] { c->start(); });
        }
        batch.clear();
        mStartBatch = std::move(batch);
        matchCapacity(mPendingStarts, mStartBatch);
    }
}

template <class F> void Engine::walkLiveTree(F&& pVisit) const {
    auto walk = [&pVisit](auto& self, const GameObject& o) -> void {
        if (!o.mLive) return;
        for (const auto& c : o.mComponents)
            if (c->mLive) pVisit(*c);
        for (const auto& child : o.mChildren)
            self(self, *child);
    };
    mScenes->forEachOpenScene([&](Scene& s) {
        for (const auto& r : s.mRoots)
            walk(walk, *r);
        return true;
    });
}

void Engine::liveComponents(std::vector<Component*>& pOut) const {
    walkLiveTree([&pOut](Component& c) { pOut.push_back(&c); });
}

void Engine::refreshLiveLists() {
    if (mLiveListEpoch == mLiveEpoch) return;
    for (auto& list : mHookLists)
        list.clear();
    walkLiveTree([this](Component& c) {
        for (size_t i = 0; i < mHookLists.size(); ++i)
            if ((c.mFrameHooks & (1u << i)) != 0) mHookLists[i].push_back(&c);
    });
    mLiveListEpoch = mLiveEpoch;
}

template <class F> void Engine::forEachLiveComponent(F&& pFn, uint8_t pHook) {
    const size_t base = mWalkStack.size();
    // The walk's list is popped however the walk ends.
    struct Pop {
        std::vector<Component*>& stack;
        size_t base;
        ~Pop() { stack.resize(base); }
    } pop{mWalkStack, base};
    if (pHook == 0) {
        liveComponents(mWalkStack); // the rare notices walk the tree
    } else {
        refreshLiveLists();
        const std::vector<Component*>& list = mHookLists[static_cast<size_t>(std::countr_zero(pHook))];
        // Grown as the lists grow (geometrically): a range insert would size it to fit exactly, and a
        // list that grows by one now and then would then reallocate every time.
        if (base + list.size() > mWalkStack.capacity())
            mWalkStack.reserve(std::max(base + list.capacity(), 2 * mWalkStack.capacity()));
        mWalkStack.insert(mWalkStack.end(), list.begin(), list.end());
    }
    const size_t end = mWalkStack.size();
    // By index: a nested walk may grow the stack.
    for (size_t i = base; i < end; ++i)
        pFn(mWalkStack[i]);
}

void Engine::dispatch(void (Component::*pHook)(), uint8_t pHookBit, const char* pWhere) {
    // Deletion happens only in phases 3 and 13, so the pointers stay valid here;
    // each is re-checked because earlier calls may disable it.
    forEachLiveComponent(
        [&](Component* c) {
            if (c->mLive && c->mStarted) detail::guarded(pWhere, [&] { (c->*pHook)(); });
        },
        pHookBit);
}

void Engine::sendApplicationPause(bool pPaused) {
    forEachLiveComponent([&](Component* c) {
        if (c->mLive) detail::guarded("onApplicationPause", [&] { c->onApplicationPause(pPaused); });
    });
}

void Engine::sendApplicationFocus(bool pFocused) {
    forEachLiveComponent([&](Component* c) {
        if (c->mLive) detail::guarded("onApplicationFocus", [&] { c->onApplicationFocus(pFocused); });
    });
}

void Engine::queueDestroy(Object& pTarget, bool pIsObject) {
    if (pIsObject) {
        auto& o = static_cast<GameObject&>(pTarget);
        if (o.mDestroyQueued || o.mDestroyed) return;
        o.mDestroyQueued = true;
    } else {
        auto& c = static_cast<Component&>(pTarget);
        if (c.mDestroyQueued || c.mDestroyed) return;
        c.mDestroyQueued = true;
    }
    mPendingDestroys.emplace_back(Ref<Object>(&pTarget), pIsObject);
}

void Engine::processDestroys() {
    // Batches run in the spare buffer, as the starts do.
    for (int pass = 0; pass < 100 && !mPendingDestroys.empty(); ++pass) {
        std::vector<std::pair<Ref<Object>, bool>> batch = std::move(mDestroyBatch);
        batch.clear();
        batch.swap(mPendingDestroys);
        for (auto& [ref, isObject] : batch) {
            Object* target = ref.get();
            if (!target) continue; // went with an ancestor
            if (isObject)
                destroyNow(static_cast<GameObject&>(*target));
            else
                destroyNow(static_cast<Component&>(*target));
        }
        batch.clear();
        mDestroyBatch = std::move(batch);
        matchCapacity(mPendingDestroys, mDestroyBatch);
    }
}

void Engine::destroyNow(GameObject& pObject) {
    if (pObject.mDestroyed) return;
    pObject.markDestroyed();
    pObject.refreshLive(); // onDisable down the tree
    auto callOnDestroy = [](auto& self, GameObject& o) -> void {
        for (size_t i = 0; i < o.mComponents.size(); ++i) {
            Component* c = o.mComponents[i].get();
            if (!c->mAwoken) continue;
            c->mAwoken = false; // once
            detail::guarded("onDestroy", [c] { c->onDestroy(); });
        }
        std::vector<GameObject*> children;
        for (const auto& child : o.mChildren)
            children.push_back(child.get());
        for (GameObject* child : children)
            if (child->mParent == &o) self(self, *child);
    };
    callOnDestroy(callOnDestroy, pObject);
    std::unique_ptr<GameObject> owned = pObject.detach();
}

void Engine::destroyNow(Component& pComponent) {
    if (pComponent.mDestroyed) return;
    pComponent.mDestroyed = true;
    pComponent.refreshLive();
    if (pComponent.mAwoken) {
        pComponent.mAwoken = false;
        detail::guarded("onDestroy", [&] { pComponent.onDestroy(); });
    }
    auto& list = pComponent.mGameObject->mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &pComponent; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it); // no longer live, so in no list
    }
}

#define VT_SERVICE_SETTER(Name, Type, Member, Default)                                                       \
    void Engine::Name(std::unique_ptr<Type> pValue) {                                                        \
        Member = pValue ? std::move(pValue) : Default;                                                       \
    }
VT_SERVICE_SETTER(setPrefs, Prefs, mPrefs, std::make_unique<MemoryPrefs>())
VT_SERVICE_SETTER(setClock, DeviceClock, mClock, std::make_unique<SystemDeviceClock>())
VT_SERVICE_SETTER(setResources, Resources, mResources,
                  std::make_unique<FileResources>((mContentRoot / "assets").string()))
VT_SERVICE_SETTER(setHttp, Http, mHttp, std::make_unique<OfflineHttp>())
VT_SERVICE_SETTER(setNativeBridge, NativeBridge, mNativeBridge, std::make_unique<NullNativeBridge>())
VT_SERVICE_SETTER(setUrlOpener, UrlOpener, mUrlOpener, std::make_unique<LoggingUrlOpener>())
#undef VT_SERVICE_SETTER

void Engine::setContentRoot(std::filesystem::path pRoot) {
    mContentRoot = std::move(pRoot);
    setResources(nullptr);
}

void Engine::setApp(std::unique_ptr<App> pApp) {
    mApp = pApp ? std::move(pApp) : std::make_unique<CallbackApp>([this] { requestQuit(); });
}

} // namespace eng
