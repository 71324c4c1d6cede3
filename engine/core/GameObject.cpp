/*
 * Changes the object tree and keeps a cached live flag on each object in step with it. Activation
 * and placement alter the tree first, then call refreshLive, which compares the flag with
 * activeInHierarchy and goes down the tree only on a difference. Cloning builds a detached copy,
 * remaps its references once the copy is whole and only then places it, so hooks meet a finished
 * tree. Destroying just queues the target on the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/Guarded.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(Engine& pEngine, std::string pName) : mEngine(&pEngine), mName(std::move(pName)) {}

// Children and components are deleted by their owners' destructors, with no hooks:
// the hooks of a destroyed object ran in Engine::destroyNow.
GameObject::~GameObject() = default;

void GameObject::setLayer(int pLayer) {
    assert(pLayer >= 0 && pLayer < LAYER_COUNT && "layer out of range");
    // Where asserts are compiled out the clamp decides: 32 becomes 31 and -1 becomes 0.
    mLayer = std::clamp(pLayer, 0, LAYER_COUNT - 1);
}

// Recurses to the root, the one object that holds a scene. A detached object has neither parent
// nor scene and so counts as inactive.
bool GameObject::activeInHierarchy() const {
    if (!mActiveSelf) return false;
    if (mParent) return mParent->activeInHierarchy();
    return mScene && mScene->isLoaded();
}

void GameObject::setActive(bool pActive) {
    if (mActiveSelf == pActive) return;
    mActiveSelf = pActive;
    refreshLive();
}

Scene& GameObject::scene() const {
    const GameObject* o = this;
    while (o->mParent)
        o = o->mParent;
    assert(o->mScene && "object outside any scene");
    return *o->mScene;
}

bool GameObject::isDestroyQueued() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o->mDestroyQueued || o->mDestroyed) return true;
    return false;
}

void GameObject::refreshLive() {
    // Being destroyed outranks the active flags, so a marked object can only go from live to not
    // live.
    const bool wanted = !mDestroyed && activeInHierarchy();
    if (wanted == mLive) return; // children follow their parent, so they are in line too
    mLive = wanted;              // the hook lists change through the components' own refreshes
    // Index loops and a child snapshot: hooks may add components or move children. The snapshot sits
    // on the engine's shared stack above those of the calls that are walking the parents.
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->refreshLive();
    std::vector<GameObject*>& stack = mEngine->mChildStack;
    const size_t base = stack.size();
    for (const auto& c : mChildren)
        stack.push_back(c.get());
    const size_t end = stack.size();
    // Indexes, not iterators, because nested calls may reallocate the stack. With base 0 and three
    // children, end is 3; a child with two of its own uses slots 3 and 4, then shrinks back to 3.
    // The parent test skips a child that a hook has moved elsewhere.
    for (size_t i = base; i < end; ++i)
        if (GameObject* c = stack[i]; c->mParent == this) c->refreshLive();
    stack.resize(base);
}

void GameObject::attachComponent(std::unique_ptr<Component> pComponent) {
    assert(!mDestroyed && "addComponent on an object being destroyed");
    Component* c = pComponent.get();
    // Owner and hook mask must be set before refreshLive, which may run awake at once.
    c->mGameObject = this;
    c->mFrameHooks = c->frameHooks();
    mComponents.push_back(std::move(pComponent));
    c->refreshLive(); // changes the hook lists when it goes live
}

void GameObject::sendMessage(std::string_view pName) {
    // The size is read again on each pass, so a component added by a handler is reached too.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        if (c->mLive) detail::guarded("onMessage", [&] { c->onMessage(pName); });
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::ownerList() const {
    if (mParent) return mParent->mChildren;
    assert(mScene && "root object outside any scene");
    return mScene->mRoots;
}

std::unique_ptr<GameObject> GameObject::detach() {
    auto& list = ownerList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != list.end());
    // Ownership is taken out before the erase, which would otherwise delete this object. The
    // parent and scene are cleared only later, since ownerList needs them to find the list.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    mEngine->liveSetChanged();
    mParent = nullptr;
    mScene = nullptr;
    mTransform.invalidate(); // every new home is reached through here or is a fresh object
    return owned;
}

void GameObject::markDestroyed() {
    mDestroyed = true;
    for (auto& c : mComponents)
        c->mDestroyed = true;
    for (auto& child : mChildren)
        child->markDestroyed();
}

std::unique_ptr<GameObject> GameObject::cloneTree(const GameObject& pSource, RefRemap& pMap,
                                                  std::vector<Component*>& pClones) {
    std::unique_ptr<GameObject> copy(new GameObject(*pSource.mEngine, pSource.mName));
    copy->mLayer = pSource.mLayer;
    copy->mActiveSelf = pSource.mActiveSelf;
    copy->mTransform.mLocalPosition = pSource.mTransform.mLocalPosition;
    copy->mTransform.mLocalRotation = pSource.mTransform.mLocalRotation;
    copy->mTransform.mLocalScale = pSource.mTransform.mLocalScale;
    pMap.add(pSource, *copy);
    for (const auto& c : pSource.mComponents) {
        if (c->mDestroyed) continue;
        std::unique_ptr<Component> cc = c->clone();
        // A component whose clone is null is left out and gets no entry in the map.
        if (!cc) continue;
        cc->mGameObject = copy.get();
        cc->mFrameHooks = c->mFrameHooks;
        pMap.add(*c, *cc);
        pClones.push_back(cc.get());
        copy->mComponents.push_back(std::move(cc));
    }
    for (const auto& child : pSource.mChildren) {
        if (child->mDestroyed) continue;
        auto cc = cloneTree(*child, pMap, pClones);
        cc->mParent = copy.get();
        copy->mChildren.push_back(std::move(cc));
    }
    return copy;
}

GameObject* GameObject::place(std::unique_ptr<GameObject> pClone, Transform* pParent, const Vec3* pPosition,
                              const Quat* pRotation) {
    GameObject* raw = pClone.get();
    if (pParent) {
        raw->mParent = pParent->mOwner;
        pParent->mOwner->mChildren.push_back(std::move(pClone));
    } else {
        raw->mEngine->scenes().activeScene().adopt(std::move(pClone));
    }
    // The pose is set after linking to the parent, which a world pose depends on, and before
    // refreshLive, so awake sees the final place.
    if (pPosition) raw->mTransform.setPosition(*pPosition);
    if (pRotation) raw->mTransform.setRotation(*pRotation);
    raw->refreshLive();
    return raw;
}

namespace {
// Remapping waits for the full copy because a component may refer to a later sibling that has no
// clone yet. The clone function comes in as a pointer since it is private and only the callers are
// friends.
std::unique_ptr<GameObject> cloneWithRefs(const GameObject& pTemplate,
                                          std::unique_ptr<GameObject> (*pClone)(const GameObject&, RefRemap&,
                                                                                std::vector<Component*>&)) {
    RefRemap map;
    std::vector<Component*> clones;
    auto root = pClone(pTemplate, map, clones);
    for (Component* c : clones)
        detail::guarded("remapRefs", [&] { c->remapRefs(map); });
    return root;
}
} // namespace

GameObject* instantiate(const GameObject& pTemplate, Transform* pParent) {
    return GameObject::place(cloneWithRefs(pTemplate, &GameObject::cloneTree), pParent, nullptr, nullptr);
}

GameObject* instantiate(const GameObject& pTemplate, Vec3 pPosition, Quat pRotation, Transform* pParent) {
    return GameObject::place(cloneWithRefs(pTemplate, &GameObject::cloneTree), pParent, &pPosition,
                             &pRotation);
}

void destroy(GameObject* pObject) {
    if (pObject) pObject->engine().queueDestroy(*pObject, true);
}

void destroy(Component* pComponent) {
    // The engine is reached through the owner, so the component must already be attached.
    if (pComponent) pComponent->gameObject().engine().queueDestroy(*pComponent, false);
}

} // namespace eng
