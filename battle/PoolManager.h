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

class PoolManager final : public eng::Component {
public:
    // The manager of the current game scene, or null.
    [[nodiscard]] static PoolManager* instance() { return sInstance.get(); }

    // The pool of pTemplate's object, made (with pPreload copies) on the first
    // call; later calls return it and ignore pPreload. Null when that object's
    // pool was made for another component type.
    template <class T> [[nodiscard]] SimplePool<T>* getPool(T& pTemplate, int pPreload) {
        const uint64_t key = pTemplate.gameObject().instanceId();
        auto found = mPools.find(key);
        if (found != mPools.end()) return dynamic_cast<SimplePool<T>*>(found->second.get());
        auto pool = std::make_unique<SimplePool<T>>(pTemplate, &transform(), pPreload);
        SimplePool<T>* raw = pool.get();
        mPools.emplace(key, std::move(pool));
        return raw;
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
