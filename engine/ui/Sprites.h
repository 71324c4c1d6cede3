// SpriteCatalog: every sprite the UI names, described in assets/sprites.json so that the renderer can
// build it (a shape with colours, an optional icon glyph name and label) and nothing is ever blank.
// Read once, on first use, from the engine's Resources. A name without an entry is a fault of the data;
// find() answers null for it and the renderer draws the "missing" look.
// Format: {"sprites": {"name": {"shape": "roundRect", "size": [w, h], "fill": "#RRGGBB[AA]",
// "shade": "#...", "outline": "#...", "icon": "glyph name", "label": "TEXT", "border": b}}}.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Rect.h"

#include <map>
#include <string>
#include <string_view>

namespace eng::ui {

enum class SpriteShape { Rect, RoundRect, Circle, Diamond, Star, Shield, Portrait };

struct SpriteDesc {
    SpriteShape shape = SpriteShape::RoundRect;
    float width = 64, height = 64;
    Color fill = Color::white();
    Color shade = Color::white(); // bottom of the gradient
    Color outline{0, 0, 0, 1};
    std::string icon;  // glyph name, "" for none
    std::string label; // short text drawn on the sprite, "" for none
    float border = 0;  // 9-slice border in sprite units
};

class SpriteCatalog final : public EngineSystem {
public:
    static constexpr const char* ASSET = "sprites.json";

    explicit SpriteCatalog(Engine& pEngine);
    [[nodiscard]] static SpriteCatalog& of(Engine& pEngine) { return pEngine.system<SpriteCatalog>(); }

    [[nodiscard]] const SpriteDesc* find(std::string_view pName) const;
    [[nodiscard]] bool has(std::string_view pName) const { return find(pName) != nullptr; }
    [[nodiscard]] const std::map<std::string, SpriteDesc, std::less<>>& all() const { return mSprites; }
    // "" when the file read and parsed; else what was wrong (file and field).
    [[nodiscard]] const std::string& error() const { return mError; }

    // Parses pText into pOut; false with pError naming the field.
    static bool parse(std::string_view pText, std::map<std::string, SpriteDesc, std::less<>>& pOut,
                      std::string& pError);

private:
    std::map<std::string, SpriteDesc, std::less<>> mSprites;
    std::string mError;
};

// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, orange, ...); false for
// anything else.
bool parseColor(std::string_view pText, Color& pOut);

} // namespace eng::ui
