// WorldBar: a bar floating in the world at its object's position, always facing the camera (a world hp
// bar): a dark rounded track and a bright fill with a lighter top line. The fill follows the object's
// own local x scale over fullScale (the hp bar controller scales it), so game code drives it by scale.
// An empty bar (a fallen figure's) is not drawn. Drawn by the world-bar layer; joins the engine's
// FieldRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng::render {

class WorldBar final : public Cloneable<WorldBar> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    WorldBar() = default;
    WorldBar(const WorldBar&) = default;

    Vec2 size{0.5f, 0.085f}; // world units, unscaled
    Color fill{0.0f, 0.651f, 1.0f, 1};
    float fullScale = 1; // the local x scale of a full bar

    // The filled part, 0 to 1.
    [[nodiscard]] float ratio() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng::render
