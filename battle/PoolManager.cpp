/*
 * Holds the untemplated parts of pooling: the current manager's registration, hiding of copies,
 * and the sums in PoolDemand. Demands are added first, and warm() then grows each named pool once
 * to its total.
 */
#include "battle/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace pool_detail {

std::string typeName(const std::type_info& pType) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(pType.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : pType.name();
    // Only the class's own name: the text after the last "::" outside template arguments.
    int depth = 0;
    size_t start = 0;
    // For "a::Box<b::Item>" the "::" inside the brackets is skipped because depth is 1, which
    // leaves "Box<b::Item>".
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

} // namespace pool_detail

eng::Disposable hideAfter(eng::GameObject& pObject, float pSeconds) {
    eng::Ref<eng::GameObject> ref(&pObject);
    return pObject.engine().delays().after(pSeconds, [ref] {
        if (eng::GameObject* object = ref.get()) object->setActive(false);
    });
}

void PoolManager::awake() {
    sInstance = eng::Ref<PoolManager>(this);
}

void PoolManager::onDestroy() {
    // Another manager may have registered since; its registration must survive this one's end.
    if (sInstance.get() == this) sInstance.reset();
}

void PoolManager::freeAll() {
    eng::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i)
        self.child(i).gameObject().setActive(false);
}

// Demands of 2 and 3 for one pool become 5. The pointers are raw, so warm() must run while the
// pools' manager still lives.
void PoolDemand::add(BasePool* pPool, int pCopies) {
    if (pPool == nullptr || pCopies <= 0) return;
    for (std::pair<BasePool*, int>& need : mNeeds)
        if (need.first == pPool) {
            need.second += pCopies;
            return;
        }
    mNeeds.emplace_back(pPool, pCopies);
}

void PoolDemand::warm() const {
    for (const auto& [pool, copies] : mNeeds)
        pool->warm(copies);
}
