/*
 * Draws each sprite description on the CPU and packs the results into one texture image. Shapes
 * and glyphs are evaluated as signed distances per pixel, blended into a float canvas with
 * premultiplied alpha, then rounded to 8 bits. build() collects body and face images as separate
 * items, places them in rows, and records their texture coordinates under the sprite's name, from
 * where find() and bare() read them. upload() must follow build(), because it sends the image
 * build() left behind and normally empties it afterwards. The rasterising functions need no GL
 * context; only upload() does.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng::render {

namespace {

using ui::SpriteShape;

struct P {
    float x, y;
};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to a closed polygon (negative inside).
float polygonDistance(const std::vector<P>& pPoly, P pP) {
    // Holds the squared distance to the nearest edge until the return, so only one square root is
    // taken per call.
    float d = 1e9f;
    bool inside = false;
    // j starts at the last point and then trails i by one, so the closing edge from last to first
    // is tested too.
    for (size_t i = 0, j = pPoly.size() - 1; i < pPoly.size(); j = i++) {
        const P a = pPoly[j], b = pPoly[i];
        const float ex = b.x - a.x, ey = b.y - a.y, wx = pP.x - a.x, wy = pP.y - a.y;
        // The point is projected onto the edge and held between its ends. The 1e-6 floor keeps two
        // equal neighbouring points from dividing by zero.
        const float t = clamp01((wx * ex + wy * ey) / std::max(1e-6f, ex * ex + ey * ey));
        const float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, dx * dx + dy * dy);
        // Even-odd test: each edge crossed by a ray towards +x flips the state. Comparing both
        // ends with the same strict test counts a shared corner once and skips level edges, so ey
        // is not zero in the division.
        if ((a.y > pP.y) != (b.y > pP.y) && pP.x < a.x + (pP.y - a.y) * ex / ey) inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// Signed distance to a box with centre, half sizes and corner radius pR, negative inside. With
// half sizes 10 and radius 4, the centre gives -6 - 4 = -10, and the sharp corner (10, 10) gives
// sqrt(32) - 4, about 1.66, so it lies outside the rounding.
float roundBox(P pP, float pCx, float pCy, float pHw, float pHh, float pR) {
    const float qx = std::abs(pP.x - pCx) - pHw + pR, qy = std::abs(pP.y - pCy) - pHh + pR;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - pR;
}

// The shape over the body box (x0, y0)-(x1, y1), y down.
struct Shape {
    SpriteShape kind;
    float x0, y0, x1, y1;
    std::vector<P> poly;

    Shape(SpriteShape pKind, float pX0, float pY0, float pX1, float pY1)
        : kind(pKind), x0(pX0), y0(pY0), x1(pX1), y1(pY1) {
        // The polygon kinds compute their points once here, since distance() runs for every pixel.
        // For the other kinds poly stays empty and is not read.
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
        if (kind == SpriteShape::Diamond) poly = {{cx, y0}, {x1, cy}, {cx, y1}, {x0, cy}};
        if (kind == SpriteShape::Star) {
            // Ten points, 36 degrees apart, alternate between the full radius and 0.45 of it. They
            // start at -90 degrees, which is up because y runs down. A five-pointed star reaches 1
            // r above its centre but only about 0.81 r below, so the 0.08 r shift evens out the
            // margins.
            const float r = std::min(hw, hh);
            for (int i = 0; i < 10; ++i) {
                const float a =
                    -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
                const float rr = i % 2 == 0 ? r : r * 0.45f;
                poly.push_back({cx + rr * std::cos(a), cy + 0.08f * r + rr * std::sin(a)});
            }
        }
        if (kind == SpriteShape::Shield) {
            poly = {{x0, y0}, {x1, y0}, {x1, y0 + hh * 0.9f}};
            for (int i = 1; i < 8; ++i) { // the curved sides down to the point
                // At t = 0 the curve leaves the straight side at 0.9 hh, and at t = 1 it would
                // reach 0.9 hh + 1.1 hh = 2 hh, the bottom point. The sine makes it drop steeply
                // first and flatten towards the middle.
                const float t = static_cast<float>(i) / 8;
                poly.push_back(
                    {x1 - hw * t, y0 + hh * 0.9f + hh * 1.1f * std::sin(t * std::numbers::pi_v<float> / 2)});
            }
            poly.push_back({cx, y1});
            // Counts down so the left side is walked from the point back up; the points must
            // follow the outline in order for the edges not to cross.
            for (int i = 7; i >= 1; --i) {
                const float t = static_cast<float>(i) / 8;
                poly.push_back(
                    {x0 + hw * t, y0 + hh * 0.9f + hh * 1.1f * std::sin(t * std::numbers::pi_v<float> / 2)});
            }
            poly.push_back({x0, y0 + hh * 0.9f});
        }
    }

    [[nodiscard]] float distance(P pP) const {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
        switch (kind) {
        case SpriteShape::Rect:
            return roundBox(pP, cx, cy, hw, hh, 1);
        case SpriteShape::Circle: {
            // The radius is the shorter half size, so a box that is not square gets a centred
            // circle and no ellipse.
            const float dx = pP.x - cx, dy = pP.y - cy;
            return std::sqrt(dx * dx + dy * dy) - std::min(hw, hh);
        }
        case SpriteShape::Diamond:
        case SpriteShape::Star:
        case SpriteShape::Shield:
            return polygonDistance(poly, pP);
        case SpriteShape::RoundRect:
        case SpriteShape::Portrait:
            break;
        }
        // The radius is 12% of the shorter side, but at least 4: a 100 x 60 body gets 7.2, while a
        // 100 x 20 body would get 2.4 and is raised to 4.
        return roundBox(pP, cx, cy, hw, hh, std::max(4.0f, 0.12f * std::min(hw, hh) * 2));
    }
};

struct Canvas {
    int w, h;
    std::vector<float> px; // premultiplied rgba

    Canvas(int pW, int pH) : w(pW), h(pH), px(static_cast<size_t>(pW) * pH * 4, 0.0f) {}
    // Source-over of a straight colour at coverage pA.
    void over(int pX, int pY, Color pC, float pA) {
        // Pixels off the canvas are dropped, so callers may lay glyphs that overhang its edges.
        if (pX < 0 || pY < 0 || pX >= w || pY >= h || pA <= 0) return;
        float* d = &px[(static_cast<size_t>(pY) * w + pX) * 4];
        // Multiplying the colour by a here is what makes the stored pixels premultiplied. An
        // opaque colour at coverage 0.5 over an empty pixel stores half its rgb and alpha 0.5.
        const float a = pC.a * pA;
        d[0] = pC.r * a + d[0] * (1 - a);
        d[1] = pC.g * a + d[1] * (1 - a);
        d[2] = pC.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
};

Color mix(Color pA, Color pB, float pT) {
    return {pA.r + (pB.r - pA.r) * pT, pA.g + (pB.g - pA.g) * pT, pA.b + (pB.b - pA.b) * pT,
            pA.a + (pB.a - pA.a) * pT};
}

// A distance glyph laid with its top left at (pX, pY): white (pFill) inside, pOutline around it.
void drawGlyph(Canvas& pCanvas, const GlyphSdf& pG, int pX, int pY, Color pFill, Color pOutline,
               float pWidth) {
    // The bitmap holds 128 on the outline and more inside; SDF_PAD pixels span 128 steps, so
    // dividing by this turns a byte into pixels.
    const float perPixel = 128.0f / FontLibrary::SDF_PAD;
    for (int y = 0; y < pG.height; ++y)
        for (int x = 0; x < pG.width; ++x) {
            const float d =
                (static_cast<float>(pG.pixels[static_cast<size_t>(y) * pG.width + x]) - 128) / perPixel;
            // fill is the glyph's coverage, edge that of the glyph grown by pWidth. At d = 0 with
            // width 2, fill is 0.5 and edge 1: an opaque pixel, half fill and half outline. At d =
            // -2, fill is 0 and edge 0.5: the outline's own soft rim.
            const float fill = clamp01(d + 0.5f), edge = clamp01(d + pWidth + 0.5f);
            if (edge <= 0) continue;
            pCanvas.over(pX + x, pY + y, mix(pOutline, pFill, edge > 0 ? fill / edge : 0), edge);
        }
}

// The pixels of a distance bitmap inside its outline (inclusive bounds; empty when x1 < x0).
struct InkBox {
    int x0, y0, x1, y1;
};
InkBox inkBox(const GlyphSdf& pG) {
    // Starts inverted so the first ink pixel sets all four bounds. A glyph without ink keeps x1
    // and y1 at -1.
    InkBox b{pG.width, pG.height, -1, -1};
    for (int y = 0; y < pG.height; ++y)
        for (int x = 0; x < pG.width; ++x)
            if (pG.pixels[static_cast<size_t>(y) * pG.width + x] >= 128)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

// A line of display text centred on (pCx, pCy) at pPixels, shrunk to fit pMaxWidth.
void drawLabel(Canvas& pCanvas, const FontLibrary& pFonts, std::string_view pText, float pCx, float pCy,
               float pPixels, float pMaxWidth, Color pOutline) {
    float px = pPixels;
    const float width = pFonts.measure(FontId::Display, pText, px);
    // Shrinks only, taking width as proportional to size: text 120 wide at 20 px with room for 90
    // is drawn at 15 px.
    if (width > pMaxWidth && width > 0) px *= pMaxWidth / width;
    float pen = pCx - pFonts.measure(FontId::Display, pText, px) / 2;
    // y runs down, so the baseline lies below the wanted middle, by a share of the ascent that
    // sets the letters about pCy.
    const float baseline = pCy + pFonts.ascent(FontId::Display, px) * 0.38f;
    GlyphSdf g;
    for (size_t i = 0; i < pText.size();) {
        // The loop header has no step of its own; this call moves i past the character it reads.
        const char32_t cp = nextCodepoint(pText, i);
        // A character without a bitmap draws nothing but still advances the pen. The pen stays
        // fractional and each glyph is rounded on its own, so rounding errors do not add up along
        // the line.
        if (pFonts.sdf(FontId::Display, cp, px, g))
            drawGlyph(pCanvas, g, static_cast<int>(std::lround(pen)) + g.xoff,
                      static_cast<int>(std::lround(baseline)) + g.yoff, Color::white(), pOutline, 2);
        pen += pFonts.advance(FontId::Display, cp, px);
    }
}

// The canvas as 8-bit premultiplied RGBA.
Image toImage(const Canvas& pCanvas, int pW, int pH) {
    Image out;
    out.width = pW;
    out.height = pH;
    out.rgba.resize(static_cast<size_t>(pW) * pH * 4);
    // pW and pH must be the canvas's own size, since both buffers are walked with one index.
    for (size_t i = 0; i < out.rgba.size(); ++i)
        out.rgba[i] = static_cast<uint8_t>(std::lround(clamp01(pCanvas.px[i]) * 255));
    return out;
}

} // namespace

Image SpriteAtlas::rasteriseBody(const ui::SpriteDesc& pDesc) {
    // The minimum of 8 leaves a body of at least 4 px above the 4 px shadow strip.
    const int w = std::max(8, static_cast<int>(std::lround(pDesc.width)));
    const int h = std::max(8, static_cast<int>(std::lround(pDesc.height)));
    Canvas canvas(w, h);
    const float bodyH = static_cast<float>(h) - SHADOW;
    // The half pixel inset puts the outline on the centres of the border pixels, which therefore
    // get coverage 0.5 and a soft edge.
    const Shape shape(pDesc.shape, 0.5f, 0.5f, static_cast<float>(w) - 0.5f, bodyH - 0.5f);
    const Color shadow{0.05f, 0.05f, 0.12f, 0.35f};
    Color outline = pDesc.outline;
    // An outline more transparent than the fill is raised to the fill's alpha.
    outline.a = std::max(outline.a, pDesc.fill.a);
    if (pDesc.shape == SpriteShape::Rect) { // a flat fill (overlays, blocks): the gradient alone
        // Uses the whole height h and not bodyH, so a Rect also fills the strip other shapes leave
        // for their shadow.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas.over(
                    x, y,
                    mix(pDesc.fill, pDesc.shade, (static_cast<float>(y) + 0.5f) / static_cast<float>(h)), 1);
    }
    for (int y = 0; y < h && pDesc.shape != SpriteShape::Rect; ++y)
        for (int x = 0; x < w; ++x) {
            const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Sampling the shape SHADOW pixels higher moves it down by as much. Halving the
            // distance spreads the shadow's edge over two pixels where the body's takes one. It
            // must be blended before the body, which covers most of it.
            const float ds = shape.distance({p.x, p.y - SHADOW});
            canvas.over(x, y, shadow, clamp01(0.5f - ds / 2));
            const float d = shape.distance(p);
            const float cover = clamp01(0.5f - d);
            if (cover <= 0) continue;
            const float t = clamp01(p.y / bodyH);
            Color body = mix(pDesc.fill, pDesc.shade, t);
            if (t < 1.0f / 3) { // the soft highlight of the top third
                // The highlight fades from 0.35 at the top to 0.175 at t = 1/6 and 0 at t = 1/3,
                // so it ends without a visible line. White takes the body's alpha, which keeps a
                // translucent fill translucent.
                const float k = 0.35f * (1 - t * 3);
                body = mix(body, {1, 1, 1, body.a}, k);
            }
            // Switches from outline to body at OUTLINE pixels deep: d = -2 gives 0 (outline), d =
            // -3 gives 0.5 and d = -4 gives 1 (body).
            const float inner = clamp01(-d - OUTLINE + 0.5f);
            canvas.over(x, y, mix(outline, body, inner), cover);
        }

    return toImage(canvas, w, h);
}

bool SpriteAtlas::rasteriseFace(const ui::SpriteDesc& pDesc, const FontLibrary& pFonts, Image& pOut) {
    // pOut is left untouched in this case.
    if (pDesc.icon.empty() && pDesc.label.empty()) return false;
    // Must round as rasteriseBody does, so that both layers have the same size.
    const int w = std::max(8, static_cast<int>(std::lround(pDesc.width)));
    const int h = std::max(8, static_cast<int>(std::lround(pDesc.height)));
    Canvas canvas(w, h);
    const float bodyH = static_cast<float>(h) - SHADOW;
    Color outline = pDesc.outline;
    outline.a = std::max(outline.a, pDesc.fill.a);
    const bool hasLabel = !pDesc.label.empty();
    std::string unitLabel;
    if (pDesc.icon.starts_with("unit:")) {
        // The id after the five-character prefix takes the place of both the icon and the
        // description's label.
        unitLabel = pDesc.icon.substr(5);
    } else if (!pDesc.icon.empty() || !pDesc.label.empty()) {
        // A code of 0 means no icon from here on: no glyph is drawn and the label takes the
        // middle.
        const char32_t cp = pFonts.icon(pDesc.icon);
        const bool wide = static_cast<float>(w) > bodyH * 1.6f;
        // With a label the icon goes left on wide sprites, above on others. Its ink, not its em, spans
        // the share of the body's height.
        const float iconInk = bodyH * (hasLabel && !wide ? 0.42f : 0.6f);
        float iconPx = iconInk;
        // Measures the ink at a trial size, then scales by the ratio: for a target of 48 px with
        // 40 px of ink, the size becomes 48 * 48 / 40 = 57.6. A glyph without ink yields a value
        // of 0 or less and leaves the size alone.
        if (GlyphSdf probe; cp != 0 && pFonts.sdf(FontId::Icons, cp, iconPx, probe)) {
            const InkBox box = inkBox(probe);
            const int ink = std::max(box.x1 - box.x0, box.y1 - box.y0) + 1;
            if (ink > 1) iconPx *= iconInk / static_cast<float>(ink);
        }
        float icx = static_cast<float>(w) / 2, icy = bodyH / 2;
        if (hasLabel && wide) icx = bodyH * 0.55f;
        if (hasLabel && !wide) icy = bodyH * 0.38f;
        GlyphSdf g;
        if (cp != 0 && pFonts.sdf(FontId::Icons, cp, iconPx, g)) {
            // The ink's middle on the icon's centre (the glyph's box may hold space beside it).
            const InkBox box = inkBox(g);
            // The + 1 accounts for the inclusive bounds. For a glyph without ink the sum is just
            // the bitmap's width or height, so the whole bitmap is centred.
            drawGlyph(canvas, g,
                      static_cast<int>(std::lround(icx - static_cast<float>(box.x0 + box.x1 + 1) / 2)),
                      static_cast<int>(std::lround(icy - static_cast<float>(box.y0 + box.y1 + 1) / 2)),
                      Color::white(), outline, 2.5f);
        }
        if (hasLabel) {
            // On a 200 px wide sprite with an 80 px body, the icon is centred at 44 and the label
            // gets the space from 88 to 200, centred at 144 with at most 104 px of room.
            const float lx =
                wide && cp != 0 ? (static_cast<float>(w) + bodyH * 1.1f) / 2 : static_cast<float>(w) / 2;
            const float ly = !wide && cp != 0 ? bodyH * 0.8f : bodyH / 2;
            const float room =
                wide && cp != 0 ? static_cast<float>(w) - bodyH * 1.2f : static_cast<float>(w) * 0.86f;
            drawLabel(canvas, pFonts, pDesc.label, lx, ly, bodyH * (wide ? 0.5f : 0.3f), room, outline);
        }
    }
    if (!unitLabel.empty())
        drawLabel(canvas, pFonts, unitLabel, static_cast<float>(w) / 2, bodyH / 2, bodyH * 0.3f,
                  static_cast<float>(w) * 0.86f, outline);

    pOut = toImage(canvas, w, h);
    return true;
}

void SpriteAtlas::build(const std::map<std::string, ui::SpriteDesc, std::less<>>& pSprites,
                        const FontLibrary& pFonts) {
    struct Item {
        std::string name;
        bool face; // the icon and label layer of the sprite name
        // Borrowed from pSprites or from the two local descriptions below, which outlive the
        // items.
        const ui::SpriteDesc* desc;
        Image image;
    };
    std::vector<Item> items;
    ui::SpriteDesc missing;
    missing.fill = {1, 0, 1, 1};
    missing.shade = {0.6f, 0, 0.6f, 1};
    missing.outline = {0.11f, 0.11f, 0.18f, 1};
    missing.label = "?";
    ui::SpriteDesc white;
    white.shape = SpriteShape::Rect;
    const auto add = [&](const std::string& pName, const ui::SpriteDesc& pDesc) {
        // Body and face become two items under one name, to be joined again in the map after
        // packing.
        items.push_back({pName, false, &pDesc, rasteriseBody(pDesc)});
        Image face;
        if (rasteriseFace(pDesc, pFonts, face)) items.push_back({pName, true, &pDesc, std::move(face)});
    };
    for (const auto& [name, desc] : pSprites)
        add(name, desc);
    add(MISSING, missing);
    Image block;
    block.width = block.height = 8;
    block.rgba.assign(8 * 8 * 4, 255);
    items.push_back({WHITE, false, &white, std::move(block)});

    // Tallest first, so images sharing a row have similar heights and little space is lost. Being
    // stable, the sort gives the same layout for the same input.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.image.height > b.image.height; });
    // PAD keeps linear filtering from picking up a neighbour. With a gap on both sides, the widest
    // image a row takes is 2044 pixels.
    constexpr int WIDTH = 2048, PAD = 2;
    int x = PAD, y = PAD, shelf = 0;
    std::vector<std::pair<int, int>> at(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Image& im = items[i].image;
        if (x + im.width + PAD > WIDTH) {
            x = PAD;
            y += shelf + PAD;
            shelf = 0;
        }
        at[i] = {x, y};
        x += im.width + PAD;
        shelf = std::max(shelf, im.height);
    }
    // Doubles until the last row fits: 700 used rows give a height of 1024.
    int height = 64;
    while (height < y + shelf + PAD)
        height *= 2;
    mImage.width = WIDTH;
    mImage.height = height;
    mImage.rgba.assign(static_cast<size_t>(WIDTH) * height * 4, 0);
    mSprites.clear();
    mBare.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const Image& im = items[i].image;
        const auto [ax, ay] = at[i];
        for (int r = 0; r < im.height; ++r)
            std::copy_n(&im.rgba[static_cast<size_t>(r) * im.width * 4], im.width * 4,
                        &mImage.rgba[(static_cast<size_t>(ay + r) * WIDTH + ax) * 4]);
        // The body and the face write different fields of the same entry, so either may come
        // first.
        AtlasSprite& s = mSprites[items[i].name];
        // Texel centres at the edges, so a stretched flat sprite keeps crisp sides.
        const float u0 = (static_cast<float>(ax) + 0.5f) / WIDTH;
        const float u1 = (static_cast<float>(ax + im.width) - 0.5f) / WIDTH;
        // Row 0 is uploaded first and so lies at v = 0. The sprite's top therefore has the smaller
        // v: v1 < v0.
        const float v1 = (static_cast<float>(ay) + 0.5f) / static_cast<float>(height); // image row 0 on top
        const float v0 = (static_cast<float>(ay + im.height) - 0.5f) / static_cast<float>(height);
        if (items[i].face) {
            s.face = {u0, v0, u1, v1};
            s.hasFace = true;
            continue;
        }
        s.u0 = u0, s.u1 = u1, s.v0 = v0, s.v1 = v1;
        // The described size and not the rounded image size, since layout and aspect work in
        // sprite units.
        s.width = items[i].desc->width;
        s.height = items[i].desc->height;
        s.border = items[i].desc->border;
        if (items[i].desc->icon.starts_with("unit:")) s.unit = items[i].desc->icon;
    }
    // Runs after the packing loop, because the copy needs both the body's and the face's fields
    // filled in.
    for (const auto& [name, sprite] : mSprites)
        if (!sprite.unit.empty()) {
            AtlasSprite& b = mBare[name] = sprite;
            b.hasFace = false;
        }
    mSprites[WHITE].width = mSprites[WHITE].height = 8;
    // Sample the white block's middle only, away from its transparent surroundings.
    AtlasSprite& w = mSprites[WHITE];
    // Corner to corner the coordinates span 7 texels; taking a quarter (1.75) off each side leaves
    // the middle 3.5. v0 - v1 is the positive height, as v1 is the smaller.
    const float du = (w.u1 - w.u0) / 4, dv = (w.v0 - w.v1) / 4;
    w.u0 += du, w.u1 -= du, w.v1 += dv, w.v0 -= dv;
}

void SpriteAtlas::upload(bool pKeep) {
    mTexture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, mTexture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mImage.width, mImage.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mImage.rgba.data());
    // The texture has no mipmaps, and GL's default minifying filter would need them for it to be
    // usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // After this image() is empty, and another upload needs another build().
    if (!pKeep) mImage = {};
}

const AtlasSprite* SpriteAtlas::find(std::string_view pName) const {
    // The map's transparent comparison takes the view directly, with no temporary string. The
    // returned pointer holds until the next build() clears the map.
    const auto it = mSprites.find(pName);
    return it == mSprites.end() ? nullptr : &it->second;
}

const AtlasSprite* SpriteAtlas::bare(std::string_view pName) const {
    const auto it = mBare.find(pName);
    return it == mBare.end() ? nullptr : &it->second;
}

} // namespace eng::render
