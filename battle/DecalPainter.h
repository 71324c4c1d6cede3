// DecalPainter: leaves fading splatters on the ground where soldiers die. One pool per splatter template;
// each splatter takes a random template, size and turn from the presentation random stream (never the
// battle's), fades out after a short while and goes back to its pool. A paint costs a pool scan.
#pragma once

#include "battle/PoolManager.h"
#include "battle/SimplePool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/render/Decal.h"

#include <memory>
#include <vector>

class DecalPainter final : public eng::Component {
public:
    static constexpr float FADE_DELAY_MIN = 0.5f, FADE_DELAY_MAX = 1.25f;
    static constexpr float FADE_MIN = 2.0f, FADE_MAX = 3.25f;

    std::vector<eng::Ref<eng::render::Decal>> templates;
    float MinScale = 0.75f;
    float MaxScale = 3.0f;
    float SplashRange = 1.5f;

    // The painter of the current scene, or null.
    [[nodiscard]] static DecalPainter* Instance() { return sInstance.get(); }

    // pDrops splatters at pLocation's x and z, on the painter's height.
    void paint(eng::Vec3 pLocation, eng::Color pColor, int pDrops, float pScaleBonus);
    // One splatter of each template for a soldier that may die (a template is drawn at random).
    void addPoolDemand(PoolDemand& pDemand) const;
    eng::render::Decal* paintDecal(eng::Vec3 pLocation, eng::Color pColor, float pScaleBonus);

    [[nodiscard]] const std::vector<std::unique_ptr<SimplePool<eng::render::Decal>>>& pools() const {
        return mPools;
    }

protected:
    void awake() override;
    void onDestroy() override;

private:
    static inline eng::Ref<DecalPainter> sInstance;
    std::vector<std::unique_ptr<SimplePool<eng::render::Decal>>> mPools;
};
