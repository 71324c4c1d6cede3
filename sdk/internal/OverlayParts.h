// The boxes and labels the stand-in overlays build their panels from.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <string>

namespace eng {
class Engine;
class GameObject;
} // namespace eng

namespace overlay_parts {

// A rect named pName under pParent (a root when null), anchored from pMin to pMax.
eng::GameObject& box(eng::Engine& pEngine, std::string pName, eng::GameObject* pParent, eng::Vec2 pMin,
                     eng::Vec2 pMax, eng::Vec2 pPosition, eng::Vec2 pSize);
// Plain text filling pParent that lets presses through.
eng::ui::Text& label(eng::Engine& pEngine, eng::GameObject& pParent, std::string pText, int pSize,
                     eng::ui::FontFace pFace = eng::ui::FontFace::Body);

} // namespace overlay_parts
