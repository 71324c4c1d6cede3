/*
 * Keeps the loaded scenes, the objects in them, and a queue of load and unload requests. Requests
 * wait in mOperations until processOperations runs them in order; a load empties the old scenes
 * unless it is additive, builds the new one, then brings its objects live through setLoaded.
 * Scenes own their root objects and parents own their children. The persistent scene stands
 * outside mScenes, so loads and unloads pass it by. Hooks and builders can call back in, so
 * several loops work on copies or indexes.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/internal/Guarded.h"

#include <cassert>

namespace eng {

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string pName, Transform* pParent) {
    std::unique_ptr<GameObject> obj(new GameObject(*mEngine, std::move(pName)));
    GameObject* raw = obj.get();
    if (pParent) {
        assert(&pParent->gameObject().scene() == this && "parent belongs to another scene");
        raw->mParent = &pParent->gameObject();
        raw->mParent->mChildren.push_back(std::move(obj));
    } else {
        adopt(std::move(obj));
    }
    raw->refreshLive();
    return raw;
}

GameObject* Scene::find(std::string_view pPath) const {
    const size_t slash = pPath.find('/');
    const std::string_view first = pPath.substr(0, slash);
    for (const auto& r : mRoots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // A root without the rest of the path does not end the search: "Level/Door" can be found
        // under a second root named Level.
        if (Transform* t = r->transform().find(pPath.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::adopt(std::unique_ptr<GameObject> pObject) {
    pObject->mParent = nullptr;
    pObject->mScene = this;
    mRoots.push_back(std::move(pObject));
    mEngine->liveSetChanged();
}

void Scene::setLoaded(bool pLoaded) {
    mLoaded = pLoaded;
    // Copied because hooks may add roots while the loop runs, which would invalidate its
    // iterators.
    std::vector<GameObject*> roots;
    for (const auto& r : mRoots)
        roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->mScene == this) r->refreshLive();
}

void Scene::destroyAll() {
    // Hooks may create objects here while it empties; a bound keeps a bad hook from looping forever.
    for (int pass = 0; pass < 100 && !mRoots.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& r : mRoots)
            roots.emplace_back(r.get());
        // A root destroyed or moved to another scene by an earlier hook is skipped when its turn
        // comes.
        for (auto& r : roots)
            if (GameObject* g = r.get(); g && g->mScene == this) mEngine->destroyNow(*g);
    }
    mRoots.clear();
    mLoaded = false;
}

SceneManager::SceneManager(Engine& pEngine) : mEngine(&pEngine) {
    mPersistent.reset(new Scene(pEngine, "DontDestroyOnLoad"));
    mPersistent->mLoaded = true;
    // A scene always exists for new objects; the first single load replaces it.
    mScenes.emplace_back(new Scene(pEngine, "Untitled"));
    mScenes.back()->mLoaded = true;
    mActive = mScenes.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& pName, SceneBuilder pBuilder) {
    mBuilders[pName] = std::move(pBuilder);
}

namespace {
std::shared_ptr<AsyncOperation> failed(std::shared_ptr<AsyncOperation> pOp, std::string pError) {
    logError(pError);
    return pOp;
}
} // namespace

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& pName, bool pAdditive) {
    auto op = std::make_shared<AsyncOperation>();
    op->mKind = AsyncOperation::Kind::Load;
    op->mAdditive = pAdditive;
    op->mSceneName = pName;
    op->mRequestFrame = mEngine->time().frameCount();
    // An unknown name gives back an operation that is already done and carries the error; it never
    // enters the queue.
    if (!hasScene(pName)) {
        op->mDone = true;
        op->mProgress = 1;
        op->mError = "scene '" + pName + "' is not registered";
        return failed(op, "loadSceneAsync: " + op->mError);
    }
    mOperations.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const std::string& pName) {
    auto op = std::make_shared<AsyncOperation>();
    op->mKind = AsyncOperation::Kind::Unload;
    op->mSceneName = pName;
    op->mRequestFrame = mEngine->time().frameCount();
    // The name is looked up only when the operation runs, so a load queued earlier can supply the
    // scene.
    mOperations.push_back(op);
    return op;
}

Scene* SceneManager::sceneByName(std::string_view pName) const {
    for (const auto& s : mScenes)
        if (s->name() == pName) return s.get();
    return nullptr;
}

// While a builder runs, the scene being built comes first, so objects it creates without a parent
// land there. The persistent scene is the last resort, when no other is open.
Scene& SceneManager::activeScene() const {
    if (mBuilding) return *mBuilding;
    if (mActive) return *mActive;
    return mScenes.empty() ? *mPersistent : *mScenes.front();
}

void SceneManager::setActiveScene(Scene& pScene) {
    for (const auto& s : mScenes)
        if (s.get() == &pScene) {
            mActive = &pScene;
            return;
        }
    logError("setActiveScene: '" + pScene.name() + "' is not loaded");
}

void SceneManager::dontDestroyOnLoad(GameObject* pObject) {
    if (!pObject) return;
    // The whole tree moves, since a scene holds only roots: passing a child takes its topmost
    // ancestor along.
    GameObject& root = pObject->transform().root().gameObject();
    if (root.mScene == mPersistent.get()) return;
    std::unique_ptr<GameObject> owned = root.detach();
    mPersistent->adopt(std::move(owned));
    root.refreshLive();
}

GameObject* SceneManager::createObject(std::string pName, Transform* pParent) {
    if (pParent) return pParent->gameObject().scene().createObject(std::move(pName), pParent);
    return activeScene().createObject(std::move(pName));
}

GameObject* SceneManager::findObject(std::string_view pPath) const {
    GameObject* found = nullptr;
    forEachOpenScene([&](Scene& s) {
        GameObject* g = s.find(pPath);
        // An inactive match does not end the search; the next open scene is tried, the persistent
        // one last.
        if (g && g->activeInHierarchy()) found = g;
        return found == nullptr;
    });
    return found;
}

void SceneManager::forEachOpenScene(const std::function<bool(Scene&)>& pFn) const {
    for (const auto& s : mScenes)
        if (!pFn(*s)) return;
    pFn(*mPersistent);
}

void SceneManager::processOperations() {
    const int64_t frame = mEngine->time().frameCount();
    size_t done = 0;
    // Index loop: builders and hooks may queue further operations.
    while (done < mOperations.size()) {
        // A shared_ptr copy, because a hook that queues a request may reallocate mOperations
        // during the run.
        std::shared_ptr<AsyncOperation> op = mOperations[done];
        if (op->mRequestFrame >= frame) break; // completes a frame after the request at the earliest
        // A load held back by mAllowActivation stays at the front and keeps every later request
        // waiting until it is allowed.
        if (!runOperation(*op)) break;
        ++done;
    }
    mOperations.erase(mOperations.begin(), mOperations.begin() + static_cast<std::ptrdiff_t>(done));
}

bool SceneManager::runOperation(AsyncOperation& pOp) {
    if (pOp.mKind == AsyncOperation::Kind::Unload) {
        Scene* scene = sceneByName(pOp.mSceneName);
        if (!scene)
            pOp.mError = "scene '" + pOp.mSceneName + "' is not loaded";
        else if (mScenes.size() == 1)
            pOp.mError = "cannot unload the last loaded scene '" + pOp.mSceneName + "'";
        else
            unloadScene(*scene);
        if (!pOp.mError.empty()) logError("unloadSceneAsync: " + pOp.mError);
        pOp.mProgress = 1;
        pOp.mDone = true;
        return true;
    }
    // Progress is raised to 0.9 and never lowered while activation is held back; the operation is
    // tried again on the next processOperations.
    pOp.mProgress = std::max(pOp.mProgress, 0.9f);
    if (!pOp.mAllowActivation) return false;
    if (!pOp.mAdditive) {
        mActive = nullptr;
        std::vector<Scene*> old;
        for (const auto& s : mScenes)
            old.push_back(s.get());
        for (Scene* s : old)
            unloadScene(*s);
    }
    auto it = mBuilders.find(pOp.mSceneName);
    mScenes.emplace_back(new Scene(*mEngine, pOp.mSceneName));
    Scene* scene = mScenes.back().get();
    Scene* outer = mBuilding;
    mBuilding = scene;
    if (it != mBuilders.end()) detail::guarded("scene builder", [&] { it->second(*scene); });
    mBuilding = outer;
    // An additive load leaves the active scene as it was, unless there is none.
    if (!pOp.mAdditive || !mActive) mActive = scene;
    // Awake and onEnable of the whole scene run here, once every object exists.
    scene->setLoaded(true);
    pOp.mProgress = 1;
    pOp.mDone = true;
    return true;
}

void SceneManager::unloadScene(Scene& pScene) {
    // Emptied while still listed in mScenes, so hooks run by the destruction can still find the
    // scene by name.
    pScene.destroyAll();
    for (auto it = mScenes.begin(); it != mScenes.end(); ++it)
        if (it->get() == &pScene) {
            // Held to the end of the block, so the scene is freed after mScenes and mActive no
            // longer refer to it.
            std::unique_ptr<Scene> owned = std::move(*it);
            mScenes.erase(it);
            if (mActive == &pScene) mActive = mScenes.empty() ? nullptr : mScenes.front().get();
            break;
        }
}

void SceneManager::destroyEverything() {
    // Pending requests are dropped without being run, and the persistent scene is emptied last.
    mOperations.clear();
    while (!mScenes.empty()) {
        mScenes.back()->destroyAll();
        mScenes.pop_back();
    }
    mActive = nullptr;
    mPersistent->destroyAll();
}

} // namespace eng
