// Decal: a flat mark on the ground under its object (y of the object is ignored: it lies on the ground
// plane), drawn by the ground layer over the ground: a soft dark blob shadow under a figure, or a splat
// (blood) that fades out. A decal fades fadeDelay seconds after it was enabled (or last restarted) over
// fadeSeconds of unscaled time; fadeSeconds 0 keeps it. Its rotation about the vertical and its size follow
// the object's transform (x and z scale). Joins the engine's FieldRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng::render {

enum class DecalShape { Shadow, Splat };

class Decal final : public Cloneable<Decal> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Decal() = default;
    Decal(const Decal&) = default;

    DecalShape shape = DecalShape::Shadow;
    Vec2 size{0.8f, 0.8f}; // world units before the object's scale
    Color color{0, 0, 0, 0.35f};
    float fadeDelay = 0;
    float fadeSeconds = 0;

    // Starts the fade again from now (a pooled splat put down anew).
    void restartFade() { mStart = -1; }
    // Places a splat: at pAt on the ground, colour pColor, fading pFadeSeconds after pFadeDelay.
    void splat(Vec3 pAt, Color pColor, float pFadeDelay, float pFadeSeconds);
    // Opacity at renderer time pTime (stamps the start on first use); 0 once faded out.
    [[nodiscard]] float opacityAt(float pTime);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float mStart = -1; // renderer time the fade is counted from; -1: from the next frame drawn
};

} // namespace eng::render
