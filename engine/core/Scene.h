// Scenes: named sets of root objects built by registered builder functions.
// SceneManager loads and unloads them asynchronously in the frame's scene
// phase: a load completes no earlier than the next frame, and while its
// allowSceneActivation flag is false it waits at progress 0.9 without building.
// Operations run in request order; one held at 0.9 holds those behind it.
// A single (non-additive) load unloads every other loaded scene first. The last
// loaded scene cannot be unloaded (a scene always exists for new objects).
// Objects moved by dontDestroyOnLoad live in a persistent scene that is never
// unloaded. The template store (Engine::templates) is a scene that is never
// active, so objects kept there run no hooks until cloned.
#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& name() const { return mName; }
    // Its objects can be active (false while building, for the template store, and after unload).
    [[nodiscard]] bool isLoaded() const { return mLoaded; }
    [[nodiscard]] Engine& engine() const { return *mEngine; }

    // A new active root object (or a child of pParent, which must be in this scene).
    GameObject* createObject(std::string pName, Transform* pParent = nullptr);

    [[nodiscard]] int rootCount() const { return static_cast<int>(mRoots.size()); }
    [[nodiscard]] GameObject& root(int pIndex) const { return *mRoots[static_cast<size_t>(pIndex)]; }
    // Root object by name, or a descendant by "root/child/..." (inactive included).
    [[nodiscard]] GameObject* find(std::string_view pPath) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;

    Scene(Engine& pEngine, std::string pName) : mEngine(&pEngine), mName(std::move(pName)) {}
    void adopt(std::unique_ptr<GameObject> pObject);
    void setLoaded(bool pLoaded);
    // Destroys every object now (hooks included) and leaves the scene empty.
    void destroyAll();

    Engine* mEngine;
    std::string mName;
    bool mLoaded = false;
    std::vector<std::unique_ptr<GameObject>> mRoots;
};

class AsyncOperation {
public:
    [[nodiscard]] bool isDone() const { return mDone; }
    // 0 when queued, 0.9 while waiting for activation, 1 when done.
    [[nodiscard]] float progress() const { return mProgress; }
    [[nodiscard]] bool allowSceneActivation() const { return mAllowActivation; }
    void setAllowSceneActivation(bool pAllow) { mAllowActivation = pAllow; }
    // Empty on success; why it failed otherwise (it is then done).
    [[nodiscard]] const std::string& error() const { return mError; }
    [[nodiscard]] const std::string& sceneName() const { return mSceneName; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind mKind = Kind::Load;
    bool mAdditive = false;
    bool mDone = false;
    bool mAllowActivation = true;
    float mProgress = 0;
    int64_t mRequestFrame = 0;
    std::string mSceneName;
    std::string mError;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& pEngine);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Replaces a builder of the same name.
    void registerScene(const std::string& pName, SceneBuilder pBuilder);
    [[nodiscard]] bool hasScene(const std::string& pName) const { return mBuilders.count(pName) != 0; }

    // An unregistered name gives an operation that is done at once with an error.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& pName, bool pAdditive = false);
    // Unloads the first loaded scene of that name; fails (done, error) when none is
    // loaded or it is the last loaded scene.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& pName);

    [[nodiscard]] int loadedSceneCount() const { return static_cast<int>(mScenes.size()); }
    [[nodiscard]] Scene& loadedScene(int pIndex) const { return *mScenes[static_cast<size_t>(pIndex)]; }
    [[nodiscard]] Scene* sceneByName(std::string_view pName) const;
    // Where createObject puts new objects: the scene being built while a builder
    // runs, else the last scene loaded single, else the first loaded.
    [[nodiscard]] Scene& activeScene() const;
    void setActiveScene(Scene& pScene);
    [[nodiscard]] Scene& persistentScene() const { return *mPersistent; }

    // Moves the object's root to the persistent scene (it survives every load).
    void dontDestroyOnLoad(GameObject* pObject);
    // A new active object in the active scene (or under pParent, in its scene).
    GameObject* createObject(std::string pName, Transform* pParent = nullptr);

    // Over loaded scenes in order then the persistent scene, active objects only,
    // in tree order; disabled components included.
    template <class T> [[nodiscard]] T* findObjectOfType() const {
        T* found = nullptr;
        forEachOpenScene([&](Scene& s) {
            for (int i = 0; i < s.rootCount() && !found; ++i)
                found = s.root(i).getComponentInChildren<T>(false);
            return found == nullptr;
        });
        return found;
    }
    template <class T> [[nodiscard]] std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachOpenScene([&](Scene& s) {
            for (int i = 0; i < s.rootCount(); ++i)
                for (T* t : s.root(i).getComponentsInChildren<T>(false))
                    out.push_back(t);
            return true;
        });
        return out;
    }
    // Active object by path "root/child/..." in the open scenes, or null.
    [[nodiscard]] GameObject* findObject(std::string_view pPath) const;

    // Calls pFn for each loaded scene then the persistent one until it returns false.
    void forEachOpenScene(const std::function<bool(Scene&)>& pFn) const;

private:
    friend class Engine;
    // Frame phase 3.
    void processOperations();
    bool runOperation(AsyncOperation& pOp);
    void unloadScene(Scene& pScene);
    // Teardown of every scene, with hooks (engine shutdown).
    void destroyEverything();

    Engine* mEngine;
    std::map<std::string, SceneBuilder> mBuilders;
    std::vector<std::unique_ptr<Scene>> mScenes;
    std::unique_ptr<Scene> mPersistent;
    Scene* mActive = nullptr;
    Scene* mBuilding = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> mOperations;
};

} // namespace eng
