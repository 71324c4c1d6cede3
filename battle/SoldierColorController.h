// Body tint of a soldier: set at once or moved there over time (a burning soldier). Keeps the colour
// state a renderer reads; the first tint is restored when a pooled soldier is enabled again.
// The timed change is advanced by the frame (update), not by the battle step: it is presentation only.
// The colour reached is the tint of the object's ModelRenderer, when it has one.
#pragma once

#include "engine/core/Component.h"

namespace eng::render {
class ModelRenderer;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

class SoldierColorController : public eng::Cloneable<SoldierColorController> {
public:
    SoldierColorController() = default;
    SoldierColorController(const SoldierColorController&) = default;

    // pTransferSeconds <= 0: at once. A change under way stops and the new one starts from the colour
    // reached.
    void setColor(Color pColor, float pTransferSeconds);
    [[nodiscard]] Color currentUnitColor() const { return mCurrentUnitColor; }
    [[nodiscard]] bool tweening() const { return mTweenDuration > 0; }

    bool hasBody = true; // the model has body renderers to tint
    Color bodyColor;     // the body material's authored colour
    // Advances a timed change by pDt seconds (the frame calls update()).
    void advance(float pDt);

protected:
    void onEnable() override;
    void update() override;

private:
    void showColor();

    eng::render::ModelRenderer* mModel = nullptr; // on this object; found on enable
    bool mSetOriginalColor = false;
    Color mOriginalColor;
    Color mCurrentUnitColor;
    Color mTweenFrom;
    Color mTweenTo;
    float mTweenDuration = 0;
    float mTweenElapsed = 0;
};
