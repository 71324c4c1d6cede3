/*
 * Paints fading ground decals from pools that awake() builds out of the template list. paint()
 * flattens the position to the painter's own height and calls paintDecal() once per drop, which
 * draws a pool, dresses the decal and starts a tween whose completion deactivates it for reuse. A
 * static reference, set in awake() and cleared in onDestroy(), leads callers to the live painter.
 */
#include "battle/DecalPainter.h"

#include "engine/core/Delays.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"

void DecalPainter::awake() {
    sInstance = this;
    mPools.clear();
    // Null templates get no pool, which can leave mPools shorter than templates; the random draw
    // must go by the size of mPools.
    for (const eng::Ref<eng::render::Decal>& t : templates)
        if (eng::render::Decal* decal = t.get())
            mPools.push_back(std::make_unique<SimplePool<eng::render::Decal>>(*decal, &transform(), 0));
}

void DecalPainter::onDestroy() {
    // A newer painter may already have taken the reference, and destroying the old one must not
    // clear it.
    if (sInstance.get() == this) sInstance = nullptr;
}

void DecalPainter::addPoolDemand(PoolDemand& pDemand) const {
    for (const std::unique_ptr<SimplePool<eng::render::Decal>>& pool : mPools)
        pDemand.add(pool.get(), 1);
}

void DecalPainter::paint(eng::Vec3 pLocation, eng::Color pColor, int pDrops, float pScaleBonus) {
    const float y = transform().position().y;
    for (int i = 0; i < pDrops; ++i)
        (void)paintDecal({pLocation.x, y, pLocation.z}, pColor, pScaleBonus);
}

eng::render::Decal* DecalPainter::paintDecal(eng::Vec3 pLocation, eng::Color pColor, float pScaleBonus) {
    if (mPools.empty()) return nullptr;
    eng::Random& random = eng::fxRandom();
    SimplePool<eng::render::Decal>& pool =
        *mPools[static_cast<size_t>(random.range(0, static_cast<int>(mPools.size())))];
    eng::render::Decal* splat = pool.obtain();
    if (splat == nullptr) return nullptr;
    eng::Transform& t = splat->transform();
    t.setPosition(pLocation);
    // A drawn size of 2.0 with a bonus of 1.5 gives an x and z scale of 3.0.
    const float s = random.range(MinScale, MaxScale) * pScaleBonus;
    // The splat lies on the ground: its size is the x and z scale, its turn about the vertical.
    t.setLocalScale({s, t.localScale().y, s});
    t.setLocalRotation(eng::Quat::axisAngle(eng::Vec3::up(), static_cast<float>(random.range(0, 359))));
    splat->color = pColor;
    splat->fadeSeconds = 0; // the painter fades it
    // The colour holds for the delay, then fades: a splat lasts from 0.5 + 2.0 = 2.5 s to 1.25 +
    // 3.25 = 4.5 s.
    const float delay = random.range(FADE_DELAY_MIN, FADE_DELAY_MAX);
    const float fade = random.range(FADE_MIN, FADE_MAX);
    eng::Ref<eng::render::Decal> ref(splat);
    // The splat owns the tween, which stops if the splat is destroyed: the plain pointer keeps the call
    // free of allocation.
    (void)eng::ui::TweenSystem::of(gameObject().engine())
        .value(
            pColor.a, 0.0f, fade, [splat](float pAlpha) { splat->color.a = pAlpha; }, splat)
        .setDelay(delay)
        .onComplete([ref] {
            if (eng::render::Decal* d = ref.get()) d->gameObject().setActive(false);
        });
    return splat;
}
