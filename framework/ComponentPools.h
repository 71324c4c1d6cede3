// Pools of scene components that reuse hidden objects (obtain, freeAll), and
// null-safe shortcuts on a component's object. A pool's first element is its
// template; objects come back to a pool by being hidden, never by being
// destroyed. A pool walk costs its length.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

class ComponentPools {
public:
    // A component from the pool, shown under pParent (null: the template's
    // parent) at local position zero: the first hidden one (the template itself
    // only when it has a parent, being then a placed object), else a new clone
    // of the template named pName or "<template>_<pool size + 1>", appended.
    // Null, with an error, when the pool has no live template.
    template <class T>
    static T* obtain(std::vector<eng::Ref<T>>& pPool, eng::Transform* pParent = nullptr,
                     const std::string& pName = {}) {
        T* const prefab = pPool.empty() ? nullptr : pPool.front().get();
        if (!prefab) {
            eng::logError("Extend::obtain: the pool has no template");
            return nullptr;
        }
        eng::Transform* const templateParent = prefab->transform().parent();
        if (!pParent) pParent = templateParent;
        for (size_t i = templateParent ? 0 : 1; i < pPool.size(); ++i) {
            T* item = pPool[i].get();
            if (!item || item->gameObject().activeSelf()) continue;
            item->transform().setParent(pParent, false);
            item->transform().setLocalPosition(eng::Vec3{});
            item->gameObject().setActive(true);
            return item;
        }
        eng::GameObject* clone = eng::instantiate(prefab->gameObject(), pParent);
        T* item = clone ? clone->getComponent<T>() : nullptr;
        if (!item) {
            eng::logError("Extend::obtain: the clone of " + prefab->gameObject().name() +
                          " has no such component");
            return nullptr;
        }
        clone->setName(pName.empty() ? prefab->gameObject().name() + "_" + std::to_string(pPool.size() + 1)
                                     : pName);
        clone->transform().setLocalPosition(eng::Vec3{});
        pPool.emplace_back(item);
        clone->setActive(true);
        return item;
    }
    // Hides every object of the pool, the template included.
    template <class T> static void freeAll(const std::vector<eng::Ref<T>>& pPool) {
        for (const auto& item : pPool) {
            if (T* live = item.get()) live->gameObject().setActive(false);
        }
    }
    template <class T> static void setActive(T* pComponent, bool pActive) {
        if (pComponent) pComponent->gameObject().setActive(pActive);
    }
    // False for null.
    template <class T> [[nodiscard]] static bool activeSelf(const T* pComponent) {
        return pComponent && pComponent->gameObject().activeSelf();
    }
    [[nodiscard]] static eng::Vec3 position(const eng::Component& pComponent) {
        return pComponent.transform().position();
    }
    [[nodiscard]] static eng::Vec3 localPosition(const eng::Component& pComponent) {
        return pComponent.transform().localPosition();
    }
};
