/*
 * Registers a live graphic on its box, and lets an Image take its size from the sprite catalogue.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

#include <algorithm>

namespace eng::ui {

void Graphic::onEnable() {
    mRect = &rectOf(gameObject());
    mRect->mGraphic = this;
}

void Graphic::onDisable() {
    if (mRect && mRect->mGraphic == this) mRect->mGraphic = nullptr;
}

void Image::setFillAmount(float pAmount) {
    mFillAmount = std::clamp(pAmount, 0.0f, 1.0f);
}

void Image::setSprite(std::string pSprite, bool pNativeSize) {
    sprite = std::move(pSprite);
    // Native size follows shownSprite(), so a non-empty overrideSprite decides it even though
    // sprite has just been replaced.
    if (pNativeSize) setNativeSize();
}

bool Image::setNativeSize() {
    const SpriteDesc* desc = SpriteCatalog::of(gameObject().engine()).find(shownSprite());
    if (!desc) return false;
    // rectOf() rather than mRect, which is still null before the image is first enabled.
    rectOf(gameObject()).setSize({desc->width, desc->height});
    return true;
}

} // namespace eng::ui
