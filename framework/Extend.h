// Small class-wide helpers on lists: plain and weighted random draws from
// the logic random stream, a search, copies and a number-list text reader;
// and pools of scene components that reuse hidden objects (obtain, freeAll).
// A pool's first element is its template; objects come back to a pool by
// being hidden, never by being destroyed. A pool walk costs its length.
// Also: world points placed on a canvas through a camera.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Extend {
public:
    // A uniformly drawn element when there are two or more (one draw), else the
    // first without a draw; nullopt for an empty list.
    template <class T> [[nodiscard]] static std::optional<T> random(const std::vector<T>& pList) {
        if (pList.empty()) return std::nullopt;
        if (pList.size() == 1) return pList.front();
        return pList[static_cast<size_t>(randomIndex(static_cast<int>(pList.size())))];
    }

    // The first element the predicate accepts, or nullptr.
    template <class T, class Pred> [[nodiscard]] static T* Find(std::span<T> pArray, Pred pPredicate) {
        for (auto& item : pArray) {
            if (pPredicate(item)) return &item;
        }
        return nullptr;
    }
    template <class T, class Pred> [[nodiscard]] static T* Find(std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<T>(pArray), pPredicate);
    }
    template <class T, class Pred>
    [[nodiscard]] static const T* Find(const std::vector<T>& pArray, Pred pPredicate) {
        return Find(std::span<const T>(pArray), pPredicate);
    }

    // Draws a in [1, sum] and answers the first index whose running total reaches it;
    // -1 when every weight is 0. Weights are non-negative.
    [[nodiscard]] static int randomChance(std::span<const int> pRatio);
    [[nodiscard]] static std::vector<int> clone(std::span<const int> pArr) {
        return {pArr.begin(), pArr.end()};
    }
    // nullopt for the empty text or a piece that is not a decimal int.
    [[nodiscard]] static std::optional<std::vector<int>> ToArrayFormat(std::string_view pText,
                                                                       char pSeparator);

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

    // The point's place on a canvas of pCanvasSize, in canvas units from the
    // canvas centre, through pCamera's viewport (null: the main camera);
    // nullopt when there is no camera at all.
    [[nodiscard]] static std::optional<eng::Vec2> WorldToCanvas(eng::Vec2 pCanvasSize, eng::Vec3 pWorldPoint,
                                                                const eng::Camera* pCamera = nullptr);
    // The same on a canvas rectangle's size; a camera that no longer exists counts as none.
    [[nodiscard]] static std::optional<eng::Vec2>
    WorldToCanvasPosition(const eng::Rect& pCanvas, eng::Vec3 pPosition,
                          const eng::Ref<eng::Camera>& pCamera = {});

private:
    [[nodiscard]] static int randomIndex(int pCount);
};
