// World hp bar above a soldier: the bar's width follows the hp ratio (96% of the frame at full hp).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

class HpBarController : public eng::Cloneable<HpBarController> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    HpBarController() = default;
    HpBarController(const HpBarController&) = default;
    void remapRefs(const eng::RefRemap& pMap) override;

    // pHpRatio in [0, 1]; the bar's local scale becomes (ratio * 0.96, 0.8, 1).
    void updateHpBar(float pHpRatio);

    eng::GameObject* hpbar = nullptr; // the bar sprite's object; null: only the ratio is kept
    [[nodiscard]] float hpRatio() const { return mHpRatio; }

private:
    float mHpRatio = 1;
};
