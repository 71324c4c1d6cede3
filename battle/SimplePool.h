// Copies of one template object, reused: an inactive copy counts as free, so
// giving a copy back is deactivating it. obtain() scans for the first free
// copy (linear in the pool's size) and clones the template only when none is
// free; once a pool is warm, obtaining allocates nothing. Nothing is ever
// destroyed by the pool; copies die with their scene.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <typeinfo>
#include <vector>

// The type-erased face of a pool, so one registry can hold pools of any type.
class BasePool {
public:
    virtual ~BasePool() = default;
};

namespace pool_detail {
// The class's own name without namespaces ("UnitBullet").
[[nodiscard]] std::string typeName(const std::type_info& pType);
} // namespace pool_detail

template <class T> class SimplePool final : public BasePool {
public:
    // pTemplate is a component on the template object. With no parent, a new
    // empty object "<type>_SimplePool" in the active scene holds the copies.
    // A positive pPreload makes that many inactive copies at once.
    SimplePool(T& pTemplate, eng::Transform* pPoolParent, int pPreload) : mTemplate(pTemplate) {
        if (pPoolParent == nullptr) {
            eng::GameObject* holder = eng::Engine::current().scenes().createObject(
                pool_detail::typeName(typeid(T)) + "_SimplePool");
            pPoolParent = &holder->transform();
        }
        mPoolParent = &pPoolParent->gameObject();
        if (pPreload <= 0) return;
        mPool.reserve(static_cast<size_t>(pPreload));
        for (int i = 0; i < pPreload; ++i)
            (void)obtain();
        for (const eng::Ref<T>& copy : mPool)
            if (copy) copy->gameObject().setActive(false);
    }
    SimplePool(const SimplePool&) = delete;
    SimplePool& operator=(const SimplePool&) = delete;

    // A free copy, activated (its enable hooks have run), or a new one. Null
    // only when the template or the parent has been destroyed.
    [[nodiscard]] T* obtain() {
        for (const eng::Ref<T>& copy : mPool) {
            T* item = copy.get();
            if (item != nullptr && !item->gameObject().activeSelf() &&
                !item->gameObject().isDestroyQueued()) {
                item->gameObject().setActive(true);
                return item;
            }
        }
        T* source = mTemplate.get();
        eng::GameObject* parent = mPoolParent.get();
        if (source == nullptr || parent == nullptr) return nullptr;
        eng::GameObject* clone = eng::instantiate(source->gameObject(), &parent->transform());
        T* item = clone->getComponent<T>();
        if (item == nullptr) return nullptr;
        mPool.emplace_back(item);
        clone->setActive(true);
        return item;
    }

    [[nodiscard]] T* getTemplate() const { return mTemplate.get(); }
    [[nodiscard]] eng::Transform* poolParent() const {
        eng::GameObject* parent = mPoolParent.get();
        return parent != nullptr ? &parent->transform() : nullptr;
    }
    // The copies made so far, in making order (free and taken).
    [[nodiscard]] const std::vector<eng::Ref<T>>& pool() const { return mPool; }

private:
    eng::Ref<T> mTemplate;
    eng::Ref<eng::GameObject> mPoolParent;
    std::vector<eng::Ref<T>> mPool;
};
