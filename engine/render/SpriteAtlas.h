// SpriteAtlas: every sprite of the catalog drawn once at start-up, on the CPU, into one RGBA atlas
// (premultiplied alpha), each in two layers of the same size: the body (the shape with a vertical gradient
// fill to shade, a 3 px outline, a soft highlight on the top third and a 4 px drop shadow below, inside the
// sprite's box) and the face (the icon glyph, white with the outline colour, over half the height, and the
// label). The body slices or stretches with the box; the face keeps its aspect. "unit:<id>" icons are troop
// portraits others draw: their face is the id (shown until a portrait answers), their bare version has no
// face (under the portrait). Also a "missing" look and a white block.
// Cost: building is a few tens of milliseconds for the catalog; lookups do not allocate.
#pragma once

#include "engine/render/Gl.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprites.h"

#include <map>
#include <string>
#include <string_view>

namespace eng::render {

class FontLibrary;

struct AtlasSprite {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v0 at the bottom of the sprite, v1 at the top
    float width = 0, height = 0;          // sprite units (its native size)
    float border = 0;
    struct {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    } face; // the icon and label layer, when hasFace
    bool hasFace = false;
    std::string unit; // the portrait's picture name ("unit:<id>") of a troop icon, else ""
};

class SpriteAtlas {
public:
    static constexpr const char* MISSING = "#missing";
    static constexpr const char* WHITE = "#white";
    static constexpr float SHADOW = 4, OUTLINE = 3;

    // Draws every sprite into the atlas image (no GL needed).
    void build(const std::map<std::string, ui::SpriteDesc, std::less<>>& pSprites, const FontLibrary& pFonts);
    // Uploads the image into a texture (needs a context) and drops the CPU copy unless pKeep.
    void upload(bool pKeep = false);
    [[nodiscard]] GLuint texture() const { return mTexture.get(); }
    [[nodiscard]] const Image& image() const { return mImage; }

    // The sprite pName, or null.
    [[nodiscard]] const AtlasSprite* find(std::string_view pName) const;
    // The bare version of a portrait sprite (no id written on it), or null.
    [[nodiscard]] const AtlasSprite* bare(std::string_view pName) const;
    [[nodiscard]] const AtlasSprite& missing() const { return *find(MISSING); }
    [[nodiscard]] const AtlasSprite& white() const { return *find(WHITE); }

    // Draws one description's body at its size into a premultiplied RGBA picture (rows top first).
    static Image rasteriseBody(const ui::SpriteDesc& pDesc);
    // Its icon and label the same way, over transparency; false when it has neither.
    static bool rasteriseFace(const ui::SpriteDesc& pDesc, const FontLibrary& pFonts, Image& pOut);

private:
    std::map<std::string, AtlasSprite, std::less<>> mSprites;
    std::map<std::string, AtlasSprite, std::less<>> mBare;
    Image mImage;
    GlTexture mTexture;
};

} // namespace eng::render
