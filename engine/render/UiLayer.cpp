/*
 * Turns the UI's draw list into textured quads in window pixels and draws them with as few state
 * changes as their order allows. start() prepares the fonts, the sprite atlas, the shader and the
 * vertex layout, and must succeed before anything is drawn. Each frame drawOverlay() rebuilds the
 * vertices and batches from scratch, then submits them. The emit methods call begin() to choose a
 * texture and clip, then append quads, which count towards the last batch. Batches are drawn in
 * list order without a depth test, so later items cover earlier ones.
 */
#include "engine/render/UiLayer.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string_view>

namespace eng::render {

namespace {

// Clamps before scaling, so values out of range saturate and do not wrap; 0.5 becomes 128.
uint8_t byte(float pV) {
    return static_cast<uint8_t>(std::lround(std::clamp(pV, 0.0f, 1.0f) * 255));
}

// The sprite drawn for a skeleton's skin: a figure per skeleton, the skin picking its colours.
// The "icon" skeleton draws the sprite its skin names.
std::string_view skeletonSprite(std::string_view pSkeleton, std::string_view pSkin) {
    // The result views pSkin's own characters, so it must not outlive them. The name may be
    // unknown to the atlas; emitSkeleton() then shows the missing look.
    if (pSkeleton == "icon") return pSkin;
    if (pSkeleton == "bundle") return pSkin == "2" ? "i_gempack8" : "i_gempack5";
    if (pSkeleton == "chest")
        return pSkin == "2" ? "icon_chest_violet" : pSkin == "3" ? "icon_chest_golden" : "icon_chest_wooden";
    if (pSkeleton == "button") return "ui_button_green";
    if (pSkeleton == "header") return pSkin == "defeat" ? "ui_button_red" : "ui_button_blue";
    if (pSkeleton == "troop") return "icon_rifleman_1";
    return "ui_white";
}

} // namespace

UiLayer::UiLayer(Engine& pEngine) : mEngine(pEngine) {}

UiLayer::~UiLayer() = default;

bool UiLayer::start(Renderer& pRenderer, std::string& pError) {
    mRenderer = &pRenderer;
    // Fonts come first: building the sprite atlas draws icons and labels with them.
    if (!mFonts.load(pError)) {
        pError = "ui: " + pError;
        return false;
    }
    mFonts.install();
    mFonts.createAtlas();
    const ui::SpriteCatalog& catalog = ui::SpriteCatalog::of(mEngine);
    // A catalog error is logged but does not stop the start; sprites that are not in the atlas
    // show the missing look.
    if (!catalog.error().empty()) logError("ui: " + catalog.error());
    mAtlas.build(catalog.all(), mFonts);
    mAtlas.upload();
    mProgram = pRenderer.program("ui");
    if (!mProgram) {
        pError = "ui: the ui shader does not build";
        return false;
    }
    // Uniform values go to the program in use, so this must precede them. The texture units and
    // the pad are fixed and set once here; the screen size is set at each submit through the kept
    // location.
    mProgram->use();
    glUniform1i(mProgram->uniform("uSprite"), 0);
    glUniform1i(mProgram->uniform("uGlyphs"), 1);
    glUniform1f(mProgram->uniform("uPad"), static_cast<float>(FontLibrary::SDF_PAD));
    mScreenUniform = mProgram->uniform("uScreen");
    mVao = makeVertexArray();
    mVbo = makeBuffer();
    mIbo = makeBuffer();
    // The vertex array records the attribute pointers and the index buffer binding, so both are
    // set while it is bound. It does not record the GL_ARRAY_BUFFER binding, which is why submit()
    // binds that again.
    glBindVertexArray(mVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, mVbo.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo.get());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the colour bytes to 0..1 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    mVertices.reserve(4096 * 4);
    mBatches.reserve(64);
    mLines.reserve(16);
    return true;
}

void UiLayer::begin(GLuint pTexture, const ui::DrawItem& pItem) {
    Batch b;
    b.texture = pTexture;
    b.clipped = pItem.clipped;
    if (pItem.clipped) {
        // Clip bounds go from canvas units to pixels, rounded outwards so partly covered pixels
        // stay. At scale 1.5, x from 10 to 21 gives 15 to 31.5, so sx = 15 and sw = 32 - 15 = 17.
        const float s = pItem.canvasScale;
        b.sx = static_cast<int>(std::floor(pItem.clip.xMin() * s));
        b.sy = static_cast<int>(std::floor(pItem.clip.yMin() * s));
        // An inverted clip gets size 0, since glScissor rejects negative sizes; submit() skips
        // such a batch.
        b.sw = std::max(0, static_cast<int>(std::ceil(pItem.clip.xMax() * s)) - b.sx);
        b.sh = std::max(0, static_cast<int>(std::ceil(pItem.clip.yMax() * s)) - b.sy);
    }
    // Each quad has exactly four vertices, so this is the index of the next quad to be added.
    b.firstQuad = mVertices.size() / 4;
    if (!mBatches.empty()) {
        const Batch& last = mBatches.back();
        const bool same =
            last.texture == b.texture && last.clipped == b.clipped &&
            (!b.clipped || (last.sx == b.sx && last.sy == b.sy && last.sw == b.sw && last.sh == b.sh));
        // The same texture and clip: the new quads simply extend the last batch and no draw call
        // is added.
        if (same) return;
        // A batch that got no quads, for instance because its item was fully transparent, is
        // overwritten and leaves no empty entry behind.
        if (last.quads == 0) {
            mBatches.back() = b;
            return;
        }
    }
    mBatches.push_back(b);
}

void UiLayer::quad(Box pPos, Box pUv, Color pColor, Mode pMode, uint8_t pValue) {
    // Corners run from (x0, y0) anticlockwise with y up, and the texture corners in the same
    // order. The index pattern in submit() depends on this order.
    const float xy[8] = {pPos.x0, pPos.y0, pPos.x1, pPos.y0, pPos.x1, pPos.y1, pPos.x0, pPos.y1};
    const float uv[8] = {pUv.x0, pUv.y0, pUv.x1, pUv.y0, pUv.x1, pUv.y1, pUv.x0, pUv.y1};
    quad4(xy, uv, pColor, pMode, pValue);
}

void UiLayer::quad4(const float* pXy, const float* pUv, Color pColor, Mode pMode, uint8_t pValue) {
    const uint8_t r = byte(pColor.r), g = byte(pColor.g), b = byte(pColor.b), a = byte(pColor.a);
    // Colours whose alpha rounds to 0 add nothing. Past this point a batch must be open, since the
    // quad is counted on the last one.
    if (a == 0) return;
    for (int i = 0; i < 4; ++i)
        mVertices.push_back({pXy[i * 2], pXy[i * 2 + 1], pUv[i * 2], pUv[i * 2 + 1], r, g, b, a,
                             static_cast<uint8_t>(pMode), pValue, 0, 0});
    ++mBatches.back().quads;
}

void UiLayer::drawOverlay(Renderer& pRenderer, int pWidth, int pHeight) {
    if (!mProgram) return;
    build();
    submit(pRenderer, pWidth, pHeight);
}

void UiLayer::build() {
    // Clearing keeps the capacity, so a frame no larger than earlier ones does not allocate here.
    mVertices.clear();
    mBatches.clear();
    const ui::UiSystem& ui = ui::UiSystem::of(mEngine);
    for (const ui::DrawItem& item : ui.drawList()) {
        if (!item.graphic || !item.rect) continue;
        // The casts are unchecked: a graphic's kind() must match its actual class.
        switch (item.graphic->kind()) {
        case ui::GraphicKind::Image:
            emitImage(item, static_cast<const ui::Image&>(*item.graphic));
            break;
        case ui::GraphicKind::Text:
            emitText(item, static_cast<const ui::Text&>(*item.graphic));
            break;
        case ui::GraphicKind::Skeleton:
            emitSkeleton(item, static_cast<const ui::SkeletonGraphic&>(*item.graphic));
            break;
        }
    }
}

void UiLayer::emitImage(const ui::DrawItem& pItem, const ui::Image& pImage) {
    // The name is looked up anew each frame, so a changed sprite shows on the next one.
    const AtlasSprite* sprite = mAtlas.find(pImage.shownSprite());
    if (!sprite) sprite = &mAtlas.missing();
    const float s = pItem.canvasScale;
    const Rect& r = pItem.rect->canvasRect();
    const Box box{r.xMin() * s, r.yMin() * s, r.xMax() * s, r.yMax() * s};
    Color c = pImage.shownColor();
    c.a *= pItem.alpha;
    Mode mode = SPRITE;
    // A material value of 0 or less counts as unset and means full strength, except for Emissive,
    // where it means 0.5. So an unset Grey passes 255 and an unset Emissive 128.
    const float strength = pImage.materialValue > 0 ? pImage.materialValue : 1;
    if (pImage.material == ui::UiMaterial::Grey) mode = SPRITE_GREY;
    if (pImage.material == ui::UiMaterial::Emissive) mode = SPRITE_EMISSIVE;
    const uint8_t value =
        byte(pImage.material == ui::UiMaterial::Emissive && pImage.materialValue <= 0 ? 0.5f : strength);

    TextureRegion portrait;
    // Asked every frame: while no source has the picture, the code below draws the usual sprite
    // with the id written on it.
    if (!sprite->unit.empty() && mRenderer && mRenderer->picture(sprite->unit, portrait)) {
        const AtlasSprite* bare = mAtlas.bare(pImage.shownSprite());
        // The body without its id goes first and the portrait over it. They use different
        // textures, so this takes two batches.
        emitSprite(pItem, bare ? *bare : *sprite, mAtlas.texture(), box, &pImage, c, mode, value);
        // Keeps a border of 0 and no face, so a Sliced image shows the portrait as one stretched
        // quad and nothing is drawn on top of it.
        AtlasSprite shown;
        shown.u0 = portrait.u0, shown.v0 = portrait.v0, shown.u1 = portrait.u1, shown.v1 = portrait.v1;
        shown.width = sprite->width, shown.height = sprite->height;
        emitSprite(pItem, shown, portrait.texture, box, &pImage, c, mode, value);
        return;
    }
    emitSprite(pItem, *sprite, mAtlas.texture(), box, &pImage, c, mode, value);
}

void UiLayer::emitSprite(const ui::DrawItem& pItem, const AtlasSprite& pSprite, GLuint pTexture, Box pRect,
                         const ui::Image* pImage, Color pColor, Mode pMode, uint8_t pValue) {
    begin(pTexture, pItem);
    const ui::ImageType type = pImage ? pImage->type : ui::ImageType::Simple;
    // Sliced images keep the full box, as their borders already hold their shape. For the rest the
    // smaller ratio wins: a 100 x 50 sprite in a 300 x 100 box gets k = 2 and is drawn 200 x 100,
    // centred.
    if (type != ui::ImageType::Sliced && pImage && pImage->preserveAspect && pSprite.width > 0 &&
        pSprite.height > 0) {
        const float w = pRect.x1 - pRect.x0, h = pRect.y1 - pRect.y0;
        const float k = std::min(w / pSprite.width, h / pSprite.height);
        const float cx = (pRect.x0 + pRect.x1) / 2, cy = (pRect.y0 + pRect.y1) / 2;
        pRect = {cx - pSprite.width * k / 2, cy - pSprite.height * k / 2, cx + pSprite.width * k / 2,
                 cy + pSprite.height * k / 2};
    }
    emitBody(pItem, pSprite, pRect, pImage, pColor, pMode, pValue);
    // The size test also protects the divisions below.
    if (!pSprite.hasFace || pSprite.width <= 0 || pSprite.height <= 0) return;
    // The icon and label at the sprite's own aspect, as large as the box allows, centred in it.
    const float w = pRect.x1 - pRect.x0, h = pRect.y1 - pRect.y0;
    const float k = std::min(w / pSprite.width, h / pSprite.height);
    const float cx = (pRect.x0 + pRect.x1) / 2, cy = (pRect.y0 + pRect.y1) / 2;
    const float hw = pSprite.width * k / 2, hh = pSprite.height * k / 2;
    // The face goes after the body, in the same batch. It is drawn whole, since fills are applied
    // only in emitBody().
    quad({cx - hw, cy - hh, cx + hw, cy + hh},
         {pSprite.face.u0, pSprite.face.v0, pSprite.face.u1, pSprite.face.v1}, pColor, pMode, pValue);
}

void UiLayer::emitBody(const ui::DrawItem& pItem, const AtlasSprite& pSprite, Box pRect,
                       const ui::Image* pImage, Color pColor, Mode pMode, uint8_t pValue) {
    const ui::ImageType type = pImage ? pImage->type : ui::ImageType::Simple;
    Box uv{pSprite.u0, pSprite.v0, pSprite.u1, pSprite.v1};
    if (type == ui::ImageType::Sliced && pSprite.border > 0) {
        const float w = pRect.x1 - pRect.x0, h = pRect.y1 - pRect.y0;
        // The border in pixels, shrunk when the box is too small for two of them.
        const float b = pSprite.border * pItem.canvasScale;
        // Two borders of 40 px in a box 60 wide become 30 each; they meet in the middle and the
        // centre column vanishes.
        const float bx = std::min(b, w / 2), by = std::min(b, h / 2);
        // The border's share of the texture, at most half. bv comes out negative because v1 is the
        // smaller, which makes vs run correctly from bottom to top.
        const float bu = (pSprite.u1 - pSprite.u0) * std::min(pSprite.border / pSprite.width, 0.5f);
        const float bv = (pSprite.v1 - pSprite.v0) * std::min(pSprite.border / pSprite.height, 0.5f);
        const float xs[4] = {pRect.x0, pRect.x0 + bx, pRect.x1 - bx, pRect.x1};
        const float ys[4] = {pRect.y0, pRect.y0 + by, pRect.y1 - by, pRect.y1};
        const float us[4] = {uv.x0, uv.x0 + bu, uv.x1 - bu, uv.x1};
        const float vs[4] = {uv.y0, uv.y0 + bv, uv.y1 - bv, uv.y1};
        // Nine cells: corners keep their size, edges stretch along one axis and the centre along
        // both. Cells without width or height are skipped.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    quad({xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, pColor,
                         pMode, pValue);
        return;
    }
    if (type == ui::ImageType::Filled) {
        // pImage is not null here, because a null image has type Simple.
        const float t = pImage->fillAmount();
        if (t <= 0) return;
        const auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
        switch (pImage->fillMethod) {
        case ui::FillMethod::Horizontal:
            // Position and texture are cut by the same share, so the picture is cropped and not
            // squeezed. For a box from 100 to 300 at t = 0.25, origin 0 keeps 100 to 150 and any
            // other origin keeps 250 to 300.
            if (pImage->fillOrigin == 0) {
                pRect.x1 = lerp(pRect.x0, pRect.x1, t);
                uv.x1 = lerp(uv.x0, uv.x1, t);
            } else {
                pRect.x0 = lerp(pRect.x1, pRect.x0, t);
                uv.x0 = lerp(uv.x1, uv.x0, t);
            }
            break;
        case ui::FillMethod::Vertical:
            // y runs up, so origin 0 fills from the bottom.
            if (pImage->fillOrigin == 0) {
                pRect.y1 = lerp(pRect.y0, pRect.y1, t);
                uv.y1 = lerp(uv.y0, uv.y1, t);
            } else {
                pRect.y0 = lerp(pRect.y1, pRect.y0, t);
                uv.y0 = lerp(uv.y1, uv.y0, t);
            }
            break;
        default:
            emitRadial(pRect, uv, *pImage, pColor, pMode, pValue);
            return;
        }
    }
    quad(pRect, uv, pColor, pMode, pValue);
}

void UiLayer::emitRadial(Box pRect, Box pUv, const ui::Image& pImage, Color pColor, Mode pMode,
                         uint8_t pValue) {
    // In the unit square: the fan's centre, its start angle and its signed sweep (degrees, y up).
    const int o = std::clamp(pImage.fillOrigin, 0, 3);
    const bool cw = pImage.fillClockwise;
    float cx = 0.5f, cy = 0.5f, start = 0, sweep = 360;
    switch (pImage.fillMethod) {
    case ui::FillMethod::Radial90: {
        // The centre is a corner of the box, and LO is the lower angle of the quarter turn that
        // faces into it. Origin 1, the top left, covers -90 to 0 degrees. A clockwise fill starts
        // at the upper end.
        static constexpr float CX[4] = {0, 0, 1, 1}, CY[4] = {0, 1, 1, 0}, LO[4] = {0, -90, 180, 90};
        cx = CX[o], cy = CY[o];
        start = cw ? LO[o] + 90 : LO[o];
        sweep = 90;
        break;
    }
    case ui::FillMethod::Radial180: {
        // The centre is the middle of a side and N the direction pointing inwards from it. The
        // sweep starts a quarter turn to one side of N and ends a quarter turn to the other.
        static constexpr float CX[4] = {0.5f, 0, 0.5f, 1}, CY[4] = {0, 0.5f, 1, 0.5f},
                               N[4] = {90, 0, -90, 180};
        cx = CX[o], cy = CY[o];
        start = cw ? N[o] + 90 : N[o] - 90;
        sweep = 180;
        break;
    }
    default: {
        // Around the middle of the box, starting at the bottom, right, top or left for origins 0
        // to 3.
        static constexpr float S[4] = {-90, 0, 90, 180};
        start = S[o];
        sweep = 360;
        break;
    }
    }
    const float dir = cw ? -1.0f : 1.0f;
    const float reach = sweep * std::min(1.0f, pImage.fillAmount());
    // Finds where a ray from the centre leaves the unit square: the nearest of the sides ahead of
    // it. The 1e-6 limits matter, as the cosine of -90 degrees comes out as a tiny negative
    // number, which for a centre at x = 0 would give t = 0 and collapse the ray.
    const auto exitAt = [&](float pDeg, float& pX, float& pY) {
        const float a = pDeg * std::numbers::pi_v<float> / 180;
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
        if (dx < -1e-6f) t = std::min(t, -cx / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
        if (dy < -1e-6f) t = std::min(t, -cy / dy);
        pX = cx + dx * t, pY = cy + dy * t;
    };
    // The outline from the start ray to the end ray: its ends and the corners swept past, in order.
    float px[6], py[6], rel[4];
    int n = 0;
    exitAt(start, px[n], py[n]);
    ++n;
    static constexpr float KX[4] = {0, 1, 1, 0}, KY[4] = {0, 0, 1, 1};
    int corners[4], nc = 0;
    for (int k = 0; k < 4; ++k) {
        const float dx = KX[k] - cx, dy = KY[k] - cy;
        // A corner lying on the centre has no direction.
        if (dx * dx + dy * dy < 1e-6f) continue;
        // The angle from the start ray, measured the way the fill turns. fmod keeps the sign, so
        // 360 is added and the rest taken again. Clockwise from the top (90), the corner at 45
        // degrees gives 45, and the one at 135 gives -45, then 315.
        float r = (std::atan2(dy, dx) * 180 / std::numbers::pi_v<float> - start) * dir;
        r = std::fmod(std::fmod(r, 360.0f) + 360.0f, 360.0f);
        // Corners on either end ray are left out, because the ends are added as points of their
        // own.
        if (r > 1e-3f && r < reach) {
            rel[nc] = r;
            corners[nc++] = k;
        }
    }
    // Insertion sort by angle, moving both arrays together. The corners were visited in fixed
    // order, but the outline needs them in sweep order.
    for (int i = 1; i < nc; ++i)
        for (int j = i; j > 0 && rel[j] < rel[j - 1]; --j) {
            std::swap(rel[j], rel[j - 1]);
            std::swap(corners[j], corners[j - 1]);
        }
    for (int i = 0; i < nc; ++i, ++n)
        px[n] = KX[corners[i]], py[n] = KY[corners[i]];
    exitAt(start + dir * reach, px[n], py[n]);
    ++n;
    const auto at = [](float a, float b, float k) { return a + (b - a) * k; };
    for (int i = 0; i + 1 < n; ++i) {
        // Each fan triangle is a quad with its last corner doubled, so the second triangle has no
        // area and the shared index pattern still fits. Half of a full circle clockwise from the
        // top has the points (0.5, 1), (1, 1), (1, 0) and (0.5, 0), which makes three triangles.
        const float ux[4] = {cx, px[i], px[i + 1], px[i + 1]}, uy[4] = {cy, py[i], py[i + 1], py[i + 1]};
        float xy[8], uv[8];
        for (int k = 0; k < 4; ++k) {
            xy[k * 2] = at(pRect.x0, pRect.x1, ux[k]);
            xy[k * 2 + 1] = at(pRect.y0, pRect.y1, uy[k]);
            uv[k * 2] = at(pUv.x0, pUv.x1, ux[k]);
            uv[k * 2 + 1] = at(pUv.y0, pUv.y1, uy[k]);
        }
        quad4(xy, uv, pColor, pMode, pValue);
    }
}

void UiLayer::emitSkeleton(const ui::DrawItem& pItem, const ui::SkeletonGraphic& pSkeleton) {
    const AtlasSprite* sprite = mAtlas.find(skeletonSprite(pSkeleton.skeleton, pSkeleton.skin()));
    if (!sprite) sprite = &mAtlas.missing();
    const float s = pItem.canvasScale;
    const Rect& r = pItem.rect->canvasRect();
    // A little motion from the current animation: a bob and a breath over each run.
    float phase = 0;
    // With no animation on track 0 the phase stays 0, and the sprite stands still at its plain
    // size.
    if (!pSkeleton.currentAnimation(0).empty()) {
        const ui::SkeletonData* data = ui::SkeletonCatalog::of(mEngine).find(pSkeleton.skeleton);
        float length = 1;
        // An unknown skeleton or animation counts as one second long, and the floor of 0.05
        // prevents a division by zero.
        if (data)
            if (auto it = data->animations.find(pSkeleton.currentAnimation(0)); it != data->animations.end())
                length = std::max(0.05f, it->second.length);
        phase = pSkeleton.trackTime(0) / length * 2 * std::numbers::pi_v<float>;
    }
    // One bob and two breaths per run. A quarter of the way in, the sprite is 4% of the box height
    // up and at normal size; an eighth in, it is 3% larger.
    const float bob = std::sin(phase) * 0.04f * r.height * s, grow = 1 + 0.03f * std::sin(phase * 2);
    const float cx = r.center().x * s, cy = r.center().y * s + bob;
    const float k = std::min(r.width / sprite->width, r.height / sprite->height) * s * grow;
    Color c = pSkeleton.shownColor();
    c.a *= pItem.alpha;
    const Box box{cx - sprite->width * k / 2, cy - sprite->height * k / 2, cx + sprite->width * k / 2,
                  cy + sprite->height * k / 2};
    // Passing no image selects the Simple type, without slicing or filling; the aspect was already
    // kept by k.
    emitSprite(pItem, *sprite, mAtlas.texture(), box, nullptr, c, SPRITE, 0);
}

void UiLayer::submit(Renderer& pRenderer, int pWidth, int pHeight) {
    const size_t quads = mVertices.size() / 4;
    if (quads == 0) return;
    glBindVertexArray(mVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, mVbo.get());
    // A fresh store each frame (orphaning): the driver need not wait for the last frame's draws.
    mVboQuads = std::max(quads, mVboQuads);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVboQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)),
                    mVertices.data());
    // Every quad uses the same pattern, so the indices are rebuilt only when a frame needs more
    // than ever before. Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
    if (quads > mIboQuads) {
        mIboQuads = std::max(quads, mVboQuads);
        mIndices.resize(mIboQuads * 6);
        for (size_t q = 0; q < mIboQuads; ++q) {
            const auto b = static_cast<uint32_t>(q * 4);
            const uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy_n(idx, 6, &mIndices[q * 6]);
        }
        // Goes to mIbo through the vertex array bound above, which holds the index buffer binding.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(uint32_t)),
                     mIndices.data(), GL_STATIC_DRAW);
    }

    glViewport(0, 0, pWidth, pHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Clockwise radial fills wind the other way from plain quads, and culling would drop one of
    // the two.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the atlas colours are already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mProgram->use();
    glUniform2f(mScreenUniform, static_cast<float>(pWidth), static_cast<float>(pHeight));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mFonts.atlasTexture());
    // Unit 0 must be the active one again, as the loop binds each batch's texture to it.
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Batch& b : mBatches) {
        if (b.quads == 0) continue;
        // Scissor state is set for every batch, so a clip does not carry over into the next one.
        if (b.clipped) {
            if (b.sw <= 0 || b.sh <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The last argument is a byte offset into the index buffer: for firstQuad 10 it is 10 * 6
        // * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++calls;
    }
    // Scissor and depth mask also govern glClear, so leaving them set would limit or block later
    // clears. Depth test and culling stay off; code that needs them must enable them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    pRenderer.count(calls, static_cast<int>(quads));
}

} // namespace eng::render
