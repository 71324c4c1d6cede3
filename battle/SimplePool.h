// Copies of one template object, reused: an inactive copy counts as free, so
// giving a copy back is deactivating it. obtain() scans for the first free
// copy (linear in the pool's size) and clones the template only when none is
// free; once a pool is warm, obtaining allocates nothing. Nothing is ever
// destroyed by the pool; copies die with their scene.
// T is a component type, or eng::GameObject itself for plain effect objects
// (explosions, dust, muzzle flashes) that carry no component of their own.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The type-erased face of a pool, so one registry can hold pools of any type.
class BasePool {
public:
    virtual ~BasePool() = default;
    // Makes inactive copies until the pool holds at least pCopies; never removes one.
    virtual void warm(int pCopies) = 0;
};

// Deactivates pObject after pSeconds of game time, unless it is gone by then; disposing the handle
// cancels it. How a pooled copy goes back to its pool after a while.
eng::Disposable hideAfter(eng::GameObject& pObject, float pSeconds);

namespace pool_detail {
// The class's own name without namespaces ("UnitBullet").
[[nodiscard]] std::string typeName(const std::type_info& pType);

template <class T> [[nodiscard]] eng::GameObject& objectOf(T& pItem) {
    if constexpr (std::is_same_v<T, eng::GameObject>)
        return pItem;
    else
        return pItem.gameObject();
}
template <class T> [[nodiscard]] T* itemOf(eng::GameObject& pObject) {
    if constexpr (std::is_same_v<T, eng::GameObject>)
        return &pObject;
    else
        return pObject.getComponent<T>();
}
} // namespace pool_detail

template <class T> class SimplePool final : public BasePool {
public:
    // pTemplate is a component on the template object. With no parent, a new
    // empty object "<type>_SimplePool" in the active scene of the template's engine holds the copies.
    // A positive pPreload makes that many inactive copies at once.
    SimplePool(T& pTemplate, eng::Transform* pPoolParent, int pPreload) : mTemplate(pTemplate) {
        if (pPoolParent == nullptr) {
            eng::GameObject* holder = pool_detail::objectOf(pTemplate).engine().scenes().createObject(
                pool_detail::typeName(typeid(T)) + "_SimplePool");
            pPoolParent = &holder->transform();
        }
        mPoolParent = &pPoolParent->gameObject();
        warm(pPreload);
    }
    SimplePool(const SimplePool&) = delete;
    SimplePool& operator=(const SimplePool&) = delete;

    // A free copy, activated (its enable hooks have run), or a new one. Null
    // only when the template or the parent has been destroyed.
    [[nodiscard]] T* obtain() {
        for (const eng::Ref<T>& copy : mPool) {
            T* item = copy.get();
            if (item == nullptr) continue;
            eng::GameObject& object = pool_detail::objectOf(*item);
            if (!object.activeSelf() && !object.isDestroyQueued()) {
                object.setActive(true);
                return item;
            }
        }
        T* item = makeCopy();
        if (item != nullptr) pool_detail::objectOf(*item).setActive(true);
        return item;
    }

    // Each new copy is switched on and off once, so it has woken (awake) before it is first obtained; its
    // start still comes with its first frame in use.
    void warm(int pCopies) override {
        if (pCopies <= static_cast<int>(mPool.size())) return;
        mPool.reserve(static_cast<size_t>(pCopies));
        while (static_cast<int>(mPool.size()) < pCopies) {
            T* item = makeCopy();
            if (item == nullptr) return;
            eng::GameObject& object = pool_detail::objectOf(*item);
            object.setActive(true);
            object.setActive(false);
        }
    }

    // Deactivates every copy: all of them are free again.
    void hideAll() {
        for (const eng::Ref<T>& copy : mPool)
            if (T* item = copy.get()) pool_detail::objectOf(*item).setActive(false);
    }

    [[nodiscard]] T* getTemplate() const { return mTemplate.get(); }
    [[nodiscard]] eng::Transform* poolParent() const {
        eng::GameObject* parent = mPoolParent.get();
        return parent != nullptr ? &parent->transform() : nullptr;
    }
    // The copies made so far, in making order (free and taken).
    [[nodiscard]] const std::vector<eng::Ref<T>>& pool() const { return mPool; }

    // Takes a copy, puts it at pPosition (and pRotation) and deactivates it after pSeconds of game time.
    T* showFor(eng::Vec3 pPosition, float pSeconds) { return showFor(pPosition, nullptr, pSeconds); }
    T* showFor(eng::Vec3 pPosition, eng::Quat pRotation, float pSeconds) {
        return showFor(pPosition, &pRotation, pSeconds);
    }

private:
    // A new copy of the template under the pool's parent, added to the pool; null when the template or the
    // parent is gone.
    T* makeCopy() {
        T* source = mTemplate.get();
        eng::GameObject* parent = mPoolParent.get();
        if (source == nullptr || parent == nullptr) return nullptr;
        eng::GameObject* clone = eng::instantiate(pool_detail::objectOf(*source), &parent->transform());
        T* item = pool_detail::itemOf<T>(*clone);
        if (item == nullptr) return nullptr;
        mPool.emplace_back(item);
        return item;
    }

    T* showFor(eng::Vec3 pPosition, const eng::Quat* pRotation, float pSeconds) {
        T* item = obtain();
        if (item == nullptr) return nullptr;
        eng::GameObject& object = pool_detail::objectOf(*item);
        if (pRotation != nullptr)
            object.transform().setPositionAndRotation(pPosition, *pRotation);
        else
            object.transform().setPosition(pPosition);
        (void)hideAfter(object, pSeconds);
        return item;
    }

    eng::Ref<T> mTemplate;
    eng::Ref<eng::GameObject> mPoolParent;
    std::vector<eng::Ref<T>> mPool;
};
