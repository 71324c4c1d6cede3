/*
 * Lends out copies of one effect object, using the active flag as the only mark of a copy in use.
 * show() builds on obtain() and frees the copy again through a delayed task.
 */
#include "battle/BulletFxPool.h"

#include "engine/core/Delays.h"

BulletFxPool::BulletFxPool(eng::GameObject* pTemplate, int pPreload) : mTemplate(pTemplate) {
    if (pPreload <= 0 || pTemplate == nullptr) return;
    // Copies stay active until the loop ends; deactivating each one at once would make the next
    // obtain() return it again, leaving a single copy.
    for (int i = 0; i < pPreload; ++i)
        (void)obtain();
    for (const auto& copy : mCopies)
        if (copy) copy->setActive(false);
}

eng::GameObject* BulletFxPool::obtain() {
    for (const auto& copy : mCopies) {
        eng::GameObject* item = copy.get();
        if (item != nullptr && !item->activeSelf()) {
            item->setActive(true);
            return item;
        }
    }
    eng::GameObject* source = mTemplate.get();
    if (source == nullptr) return nullptr;
    eng::GameObject* clone = eng::instantiate(*source, source->transform().parent());
    mCopies.emplace_back(clone);
    clone->setActive(true);
    return clone;
}

eng::GameObject* BulletFxPool::show(eng::Vec3 pPosition, float pSeconds) {
    eng::GameObject* fx = obtain();
    if (fx == nullptr) return nullptr;
    fx->transform().setPosition(pPosition);
    eng::Ref<eng::GameObject> ref(fx);
    (void)eng::delay(pSeconds, [ref] {
        if (eng::GameObject* object = ref.get()) object->setActive(false);
    });
    return fx;
}
