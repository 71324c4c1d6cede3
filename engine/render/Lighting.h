// The one light of the field, shared by every 3D layer so that figures, ground and effects agree: a warm
// sun from the upper left about 50 degrees high, a sky-blue ambient from above and a grass-green one
// from below (mixed by the normal's height), and a slight rim so figures read against the grass.
#pragma once

#include "engine/core/Math.h"

namespace eng::render::lighting {

// Towards the sun, world frame (left-handed: x right, y up, z forward, away from the viewer).
inline const Vec3 SUN_DIRECTION = Vec3{-0.55f, 0.77f, -0.32f}.normalized();
constexpr Vec3 SUN_COLOR{0.78f, 0.72f, 0.62f};
constexpr Vec3 SKY_AMBIENT{0.50f, 0.60f, 0.75f};
constexpr Vec3 GROUND_AMBIENT{0.36f, 0.42f, 0.26f};
constexpr float RIM_STRENGTH = 0.25f;

// The team tints of the clothes.
constexpr Vec3 BLUE_TEAM{0.0f, 166.0f / 255.0f, 1.0f};         // #00A6FF
constexpr Vec3 RED_TEAM{1.0f, 81.0f / 255.0f, 87.0f / 255.0f}; // #FF5157

} // namespace eng::render::lighting
