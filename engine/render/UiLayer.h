// UiLayer: draws the UI's draw list (eng::ui::UiSystem::drawList) over the scene, exactly as listed: one
// batched quad renderer over the sprite atlas and the glyph atlas (one shader), broken into a new draw
// call only where the clip rectangle or the sprite texture (a troop portrait) changes. Images draw
// simple, 9-sliced or filled (horizontal, vertical, radial 90/180/360), with preserveAspect and the grey
// and emissive materials (a sprite's icon and label drawn over the body at the sprite's own aspect); texts
// draw their wrapped lines and colour runs, display text outlined with a shadow; a focused input field shows
// a blinking caret; skeleton figures draw as a sprite per skin with a little motion. Masks clip with the
// scissor (the draw list's clip is already the intersection). Cost: a warm frame allocates nothing (vertices
// and batches keep their capacity).
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::ui {
struct DrawItem;
class Image;
class SkeletonGraphic;
} // namespace eng::ui

namespace eng::render {

class UiLayer final : public OverlayLayer {
public:
    // Shader modes of a vertex.
    enum Mode : uint8_t { SPRITE, SPRITE_GREY, SPRITE_EMISSIVE, TEXT, TEXT_OUTLINED, TEXT_SHADOW };
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        uint8_t mode, value, pad0, pad1;
    };

    explicit UiLayer(Engine& pEngine);
    ~UiLayer() override;
    // Reads the fonts, builds the sprites and the GL objects; false with pError.
    bool start(Renderer& pRenderer, std::string& pError);

    void drawOverlay(Renderer& pRenderer, int pWidth, int pHeight) override;
    // The frame's quads and batches from the draw list, without touching GL (drawOverlay's first half).
    void build();

    [[nodiscard]] FontLibrary& fonts() { return mFonts; }
    [[nodiscard]] const SpriteAtlas& atlas() const { return mAtlas; }
    // The last frame's geometry, window pixels (for tests).
    [[nodiscard]] const std::vector<Vertex>& vertices() const { return mVertices; }

private:
    struct Batch {
        GLuint texture = 0;
        bool clipped = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        size_t firstQuad = 0, quads = 0;
    };
    struct Box {
        float x0, y0, x1, y1;
    };

    void begin(GLuint pTexture, const ui::DrawItem& pItem);
    void quad(Box pPos, Box pUv, Color pColor, Mode pMode, uint8_t pValue);
    void quad4(const float* pXy, const float* pUv, Color pColor, Mode pMode, uint8_t pValue);
    void emitImage(const ui::DrawItem& pItem, const ui::Image& pImage);
    void emitSprite(const ui::DrawItem& pItem, const AtlasSprite& pSprite, GLuint pTexture, Box pRect,
                    const ui::Image* pImage, Color pColor, Mode pMode, uint8_t pValue);
    // The sprite's body, sliced, filled or stretched into pRect as the image says.
    void emitBody(const ui::DrawItem& pItem, const AtlasSprite& pSprite, Box pRect, const ui::Image* pImage,
                  Color pColor, Mode pMode, uint8_t pValue);
    void emitRadial(Box pRect, Box pUv, const ui::Image& pImage, Color pColor, Mode pMode, uint8_t pValue);
    void emitSkeleton(const ui::DrawItem& pItem, const ui::SkeletonGraphic& pSkeleton);
    void emitText(const ui::DrawItem& pItem, const ui::Text& pText);
    void submit(Renderer& pRenderer, int pWidth, int pHeight);

    Engine& mEngine;
    Renderer* mRenderer = nullptr;
    FontLibrary mFonts;
    SpriteAtlas mAtlas;
    const GlProgram* mProgram = nullptr;
    GlVertexArray mVao;
    GlBuffer mVbo, mIbo;
    size_t mVboQuads = 0, mIboQuads = 0;
    GLint mScreenUniform = -1;
    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;
    std::vector<ui::TextLine> mLines;
    std::vector<uint32_t> mIndices;
};

} // namespace eng::render
