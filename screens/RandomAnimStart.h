// RandomAnimStart: a UI skeleton figure starts its current animation at a random point (0 to 1.25 s),
// so figures side by side do not move in step. Draws from the presentation random stream.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SkeletonGraphic.h"

class RandomAnimStart final : public eng::Component {
public:
    static constexpr float MAX_START = 1.25f;

    eng::Ref<eng::ui::SkeletonGraphic> skeletonGraphic;

protected:
    void onEnable() override;
};
