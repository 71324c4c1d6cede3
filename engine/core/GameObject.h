// An object in a scene: name, layer, active flag, a Transform, components and
// child objects (owned). Created through Scene::createObject,
// SceneManager::createObject or instantiate(); deleted only at the end of the
// frame after destroy(), so raw pointers stay valid within a frame (keep Refs
// beyond). Activation runs awake/onEnable/onDisable synchronously down the tree,
// parent before children, components in the order they were added.
// Component lookups are linear scans with dynamic_cast: cache results in awake.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Scene;

class GameObject final : public Object {
public:
    static constexpr int LAYER_COUNT = 32;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return mName; }
    void setName(std::string pName) { mName = std::move(pName); }
    [[nodiscard]] int layer() const { return mLayer; }
    // pLayer in [0, 31].
    void setLayer(int pLayer);

    [[nodiscard]] bool activeSelf() const { return mActiveSelf; }
    // Active itself, every ancestor active, and in a loaded scene (never in the template store).
    [[nodiscard]] bool activeInHierarchy() const;
    // Synchronously runs onEnable (and awake, first time) or onDisable down the tree.
    void setActive(bool pActive);

    [[nodiscard]] Transform& transform() { return mTransform; }
    [[nodiscard]] const Transform& transform() const { return mTransform; }
    // The scene of this object's root.
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Engine& engine() const { return *mEngine; }
    // destroy() was called on it (or an ancestor); it is deleted at the end of the frame.
    [[nodiscard]] bool isDestroyQueued() const;

    // Adds a component; on an active object its awake and onEnable run before this returns.
    template <class T, class... Args> T& addComponent(Args&&... pArgs) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(pArgs)...);
        T& ref = *owned;
        attachComponent(std::move(owned));
        return ref;
    }

    // First component of type T on this object (disabled ones included), or null.
    template <class T> [[nodiscard]] T* getComponent() const {
        for (const auto& c : mComponents)
            if (!c->mDestroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        collect(out);
        return out;
    }
    // This object then its descendants in tree order; inactive objects only if asked.
    template <class T> [[nodiscard]] T* getComponentInChildren(bool pIncludeInactive = false) const {
        if (!pIncludeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : mChildren)
            if (T* t = child->getComponentInChildren<T>(pIncludeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool pIncludeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, pIncludeInactive);
        return out;
    }
    // This object then its ancestors; inactive objects only if asked.
    template <class T> [[nodiscard]] T* getComponentInParent(bool pIncludeInactive = false) const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (pIncludeInactive || o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    [[nodiscard]] int componentCount() const { return static_cast<int>(mComponents.size()); }
    [[nodiscard]] Component& componentAt(int pIndex) const {
        return *mComponents[static_cast<size_t>(pIndex)];
    }

    // Calls onMessage(pName) on every live component of this object, in order.
    void sendMessage(std::string_view pName);

    [[nodiscard]] GameObject* parent() const { return mParent; }

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend GameObject* instantiate(const GameObject&, Transform*);
    friend GameObject* instantiate(const GameObject&, Vec3, Quat, Transform*);

    GameObject(Engine& pEngine, std::string pName);

    void attachComponent(std::unique_ptr<Component> pComponent);
    // Brings the live state of this subtree in line with activeInHierarchy, running hooks.
    void refreshLive();
    // The vector that owns this object (parent's children or scene roots).
    std::vector<std::unique_ptr<GameObject>>& ownerList() const;
    std::unique_ptr<GameObject> detach();
    void markDestroyed();
    // Copies the subtree, detached and inactive, recording original -> clone pairs.
    static std::unique_ptr<GameObject> cloneTree(const GameObject& pSource, RefRemap& pMap,
                                                 std::vector<Component*>& pClones);
    static GameObject* place(std::unique_ptr<GameObject> pClone, Transform* pParent, const Vec3* pPosition,
                             const Quat* pRotation);

    template <class T> void collect(std::vector<T*>& pOut) const {
        for (const auto& c : mComponents)
            if (!c->mDestroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) pOut.push_back(t);
    }
    template <class T> void collectInChildren(std::vector<T*>& pOut, bool pIncludeInactive) const {
        if (!pIncludeInactive && !activeInHierarchy()) return;
        collect(pOut);
        for (const auto& child : mChildren)
            child->collectInChildren(pOut, pIncludeInactive);
    }

    Engine* mEngine;
    std::string mName;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mLive = false;      // hooks have been told it is active
    bool mDestroyed = false; // being torn down
    bool mDestroyQueued = false;
    Transform mTransform{*this};
    GameObject* mParent = nullptr;
    Scene* mScene = nullptr; // set on roots only
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<GameObject>> mChildren;
};

// Deep copy of pTemplate and its subtree under pParent (null: a root of the active
// scene), keeping the template's local pose and active flags. Refs inside the tree
// are re-pointed through Component::remapRefs. Hooks run for the clone as it becomes
// active; none run on the template.
GameObject* instantiate(const GameObject& pTemplate, Transform* pParent = nullptr);
// As above, then placed at a world pose.
GameObject* instantiate(const GameObject& pTemplate, Vec3 pPosition, Quat pRotation,
                        Transform* pParent = nullptr);

// Deferred to the end of the frame: onDisable, then onDestroy, then deletion.
// Null and repeated calls are ignored.
void destroy(GameObject* pObject);
void destroy(Component* pComponent);

} // namespace eng
