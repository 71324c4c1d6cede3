// Graphic: what a UI object shows, as the renderer and the raycast see it: a colour (times the tint a
// Selectable sets for its press state, times the alpha of the canvas groups above), and whether it is a
// raycast target. Image: a sprite by name (assets/sprites.json) drawn simple, 9-sliced or filled.
// A fill shows fillAmount (0 to 1) of the sprite: horizontally or vertically from fillOrigin (0: left or
// bottom, 1: right or top), or radially over 90, 180 or 360 degrees from an origin corner or edge,
// clockwise or not. The material slot picks a grey or emissive look (materialValue: its strength).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

#include <string>

namespace eng::ui {

class RectTransform;

enum class GraphicKind { Image, Text, Skeleton };

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    [[nodiscard]] virtual GraphicKind kind() const = 0;
    // Set by a Selectable's colour transition; white when none.
    Color tint = Color::white();
    [[nodiscard]] Color shownColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    // Null before the graphic first goes live.
    [[nodiscard]] RectTransform* rect() const { return mRect; }

protected:
    Graphic() = default;
    Graphic(const Graphic& pOther)
        : Component(pOther), color(pOther.color), raycastTarget(pOther.raycastTarget), tint(pOther.tint) {}
    void onEnable() override;
    void onDisable() override;

    RectTransform* mRect = nullptr;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class UiMaterial { Default, Grey, Emissive };

class Image final : public Cloneable<Image, Graphic> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Image() = default;
    explicit Image(std::string pSprite) : sprite(std::move(pSprite)) {}

    std::string sprite;
    // Shown instead of sprite when not empty (a button's sprite swap).
    std::string overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    UiMaterial material = UiMaterial::Default;
    float materialValue = 0;

    [[nodiscard]] GraphicKind kind() const override { return GraphicKind::Image; }
    [[nodiscard]] const std::string& shownSprite() const {
        return overrideSprite.empty() ? sprite : overrideSprite;
    }
    [[nodiscard]] float fillAmount() const { return mFillAmount; }
    // Held to [0, 1].
    void setFillAmount(float pAmount);
    // The sprite, and with pNativeSize the size its description gives.
    void setSprite(std::string pSprite, bool pNativeSize = false);
    // Sizes the box to the sprite's native size; false (nothing changes) for an unknown sprite.
    bool setNativeSize();

private:
    float mFillAmount = 1;
};

} // namespace eng::ui
