// The game scene's registry of object pools, one per template, made on the
// first request for that template. freeAll() hides every copy the manager's
// pools made (they are its object's children) when a battle is cleared.
// The registry is a lookup by template id; it is never iterated, so its
// order affects nothing. Main thread only.
#pragma once

#include "battle/SimplePool.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class PoolManager;

// A pool taken from a manager, kept by the component that uses it: reads null once the manager (which
// owns the pool) is gone, so a component that outlives its scene's manager makes nothing.
template <class T> class PoolRef {
public:
    PoolRef() = default;
    [[nodiscard]] SimplePool<T>* get() const;
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    SimplePool<T>* operator->() const { return get(); }

private:
    friend class PoolManager;
    eng::Ref<PoolManager> mManager;
    SimplePool<T>* mPool = nullptr;
};

class PoolManager final : public eng::Component {
public:
    // The manager of the current game scene, or null.
    [[nodiscard]] static PoolManager* instance() { return sInstance.get(); }

    // The pool of pTemplate's object, made (with pPreload copies) on the first
    // call; later calls return it and ignore pPreload. Null when that object's
    // pool was made for another component type.
    template <class T> [[nodiscard]] SimplePool<T>* getPool(T& pTemplate, int pPreload) {
        const uint64_t key = pool_detail::objectOf(pTemplate).instanceId();
        auto found = mPools.find(key);
        if (found != mPools.end()) return dynamic_cast<SimplePool<T>*>(found->second.get());
        auto pool = std::make_unique<SimplePool<T>>(pTemplate, &transform(), pPreload);
        SimplePool<T>* raw = pool.get();
        mPools.emplace(key, std::move(pool));
        return raw;
    }

    // getPool on the current manager, as a kept handle; empty without a manager or a template.
    template <class T> [[nodiscard]] static PoolRef<T> fetch(T* pTemplate, int pPreload) {
        PoolRef<T> ref;
        PoolManager* manager = instance();
        if (manager == nullptr || pTemplate == nullptr) return ref;
        ref.mPool = manager->getPool(*pTemplate, pPreload);
        if (ref.mPool != nullptr) ref.mManager = eng::Ref<PoolManager>(manager);
        return ref;
    }

    // Deactivates every direct child of this object: every copy of every pool made here.
    void freeAll();

protected:
    void awake() override;
    void onDestroy() override;

private:
    static inline eng::Ref<PoolManager> sInstance;
    std::map<uint64_t, std::unique_ptr<BasePool>> mPools;
};

// The copies a battle's soldiers may have out at once, added up per pool, so that every pool can be made
// that large before the fight needs it. The pools are kept in the order first named.
class PoolDemand {
public:
    // pCopies more of pPool's copies; nothing for an empty handle.
    template <class T> void add(const PoolRef<T>& pPool, int pCopies) { add(pPool.get(), pCopies); }
    void add(BasePool* pPool, int pCopies);
    // Grows every pool named to at least its sum.
    void warm() const;
    void clear() { mNeeds.clear(); }

private:
    std::vector<std::pair<BasePool*, int>> mNeeds;
};

template <class T> SimplePool<T>* PoolRef<T>::get() const {
    return mManager.get() != nullptr ? mPool : nullptr;
}
