// BulletFxPool: copies of one effect template (explosions, heal circles, slam dust, muzzle flashes)
// for the weapons and bullets, reused by the pools' shared rule: an inactive copy is free, so giving
// one back is deactivating it. obtain() scans for the first free copy and clones the template only when
// none is free, so a warm pool allocates nothing. Copies are made under the template's parent (the
// scene's pool holder), never destroyed by the pool.
// It covers the effects only; the scene's pool manager registry takes its place once it is part of
// this build (same rule, same obtain).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class BulletFxPool {
public:
    BulletFxPool() = default;
    // pPreload copies are made at once and left inactive.
    explicit BulletFxPool(eng::GameObject* pTemplate, int pPreload = 0);

    [[nodiscard]] bool valid() const { return static_cast<bool>(mTemplate); }
    // A free copy, activated, or a new one; null without a template.
    eng::GameObject* obtain();
    // Takes a copy, puts it at pPosition and deactivates it after pSeconds of game time.
    eng::GameObject* show(eng::Vec3 pPosition, float pSeconds);
    [[nodiscard]] const std::vector<eng::Ref<eng::GameObject>>& copies() const { return mCopies; }

private:
    eng::Ref<eng::GameObject> mTemplate;
    std::vector<eng::Ref<eng::GameObject>> mCopies;
};

// Template -> component-typed pool, for pools of bullets.
template <class T> class BulletPool {
public:
    BulletPool() = default;
    explicit BulletPool(T* pTemplate) : mTemplate(pTemplate) {}
    [[nodiscard]] bool valid() const { return static_cast<bool>(mTemplate); }
    // A free copy (its enable hooks have run), or a new one; null without a template.
    T* obtain() {
        for (const eng::Ref<T>& copy : mCopies) {
            T* item = copy.get();
            if (item != nullptr && !item->gameObject().activeSelf()) {
                item->gameObject().setActive(true);
                return item;
            }
        }
        T* source = mTemplate.get();
        if (source == nullptr) return nullptr;
        eng::GameObject& tmpl = source->gameObject();
        eng::GameObject* clone = eng::instantiate(tmpl, tmpl.transform().parent());
        T* item = clone->getComponent<T>();
        if (item == nullptr) return nullptr;
        mCopies.emplace_back(item);
        clone->setActive(true);
        return item;
    }
    [[nodiscard]] const std::vector<eng::Ref<T>>& copies() const { return mCopies; }

private:
    eng::Ref<T> mTemplate;
    std::vector<eng::Ref<T>> mCopies;
};
