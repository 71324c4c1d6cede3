/*
 * Loads the font faces and icon names, measures text from unscaled font metrics and builds signed
 * distance glyphs into one shared GL texture. load fills the faces that the other calls read;
 * createAtlas must run, with a GL context, before glyph can add anything. glyph looks in its
 * cache, and on a miss has sdf render the bits and places them on the atlas's current shelf.
 * install hands UI text the same metrics, so layout and drawing agree on widths, and only one
 * library at a time serves that hook.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace eng::render {

// stb_truetype keeps a pointer into data instead of copying the file, so data must not be changed
// or freed while info is in use.
struct FontLibrary::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::array<float, 128> ascii{};     // unscaled advances
    float digit = 0;                    // the widest digit's advance, unscaled
    std::array<float, 10> digitShift{}; // each digit's move to centre its ink in the cell, unscaled
    int ascent = 0, descent = 0;

    [[nodiscard]] float scale(float pPixels) const { return stbtt_ScaleForPixelHeight(&info, pPixels); }
    [[nodiscard]] float unscaledAdvance(char32_t pCp) const {
        // Tested before the ASCII table, so all digits share the widest one's advance and a
        // changing number keeps its width as long as its digit count stays the same.
        if (pCp >= '0' && pCp <= '9') return digit;
        if (pCp < 128) return ascii[pCp];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(pCp), &adv, &lsb);
        return static_cast<float>(adv);
    }
};

namespace {

FontLibrary* gInstalled = nullptr;

// The hook is a plain function with no library argument, hence gInstalled. It is not checked here:
// install sets it before the hook, and it must stay set while the hook can be called.
float installedMeasure(std::string_view pText, int pFontSize, ui::FontFace pFace) {
    return gInstalled->measure(pFace == ui::FontFace::Display ? FontId::Display : FontId::Body, pText,
                               static_cast<float>(pFontSize));
}

bool readFile(const std::string& pPath, std::vector<unsigned char>& pOut) {
    std::ifstream in(pPath, std::ios::binary);
    if (!in) return false;
    pOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so load goes on to its next source.
    return !pOut.empty();
}

// The file fontconfig picks for pPattern, "" when it has none or fc-match is absent.
std::string fcMatch(const char* pPattern) {
    // The format has no newline, so the output is usable as a path as it comes. The pattern goes
    // into single quotes unescaped and must not contain one; load passes the constants from
    // SOURCES.
    const std::string cmd = std::string("fc-match -f '%{file}' '") + pPattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (const size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        out.append(buf, n);
    return out;
}

struct FaceSource {
    const char* path;
    const char* fallbackPath;
    const char* pattern;
};
// Indexed by the value of FontId, so the rows must keep that enum's order.
constexpr std::array<FaceSource, FONT_COUNT> SOURCES{{
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, "DejaVu Sans"},
    {"/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf", "/usr/share/fonts/opentype/dosis/Dosis-Bold.otf",
     "Dosis:extrabold"},
    {"/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf", nullptr,
     "Material Design Icons"},
}};
constexpr const char* ICON_CSS = "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css";

// ".mdi-NAME:before {\n  content: "\FXXX";\n}" entries.
void parseIconCss(const std::string& pCss, std::map<std::string, char32_t, std::less<>>& pOut) {
    size_t at = 0;
    while ((at = pCss.find(".mdi-", at)) != std::string::npos) {
        const size_t nameEnd = pCss.find(":before", at);
        if (nameEnd == std::string::npos) break;
        const std::string name = pCss.substr(at + 5, nameEnd - at - 5);
        const size_t content = pCss.find("content:", nameEnd);
        const size_t quote = content == std::string::npos ? content : pCss.find("\"\\", content);
        // Moving on before the checks below means a skipped entry cannot be found again and loop
        // forever.
        at = nameEnd;
        // A space, comma or brace in the name means this selector had no :before of its own and
        // the search ran on into later text.
        if (quote == std::string::npos || name.find_first_of(" ,{}") != std::string::npos) continue;
        const char32_t cp = static_cast<char32_t>(std::strtoul(pCss.c_str() + quote + 2, nullptr, 16));
        // The first entry for a name wins. Zero is kept out because icon returns it for an unknown
        // name.
        if (cp != 0) pOut.emplace(name, cp);
    }
}

} // namespace

// Decodes one UTF-8 character and moves pAt past it. pAt must be inside the text on entry; at
// least one byte is consumed, so loops over it end even on malformed input.
char32_t nextCodepoint(std::string_view pText, size_t& pAt) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(pText[i]); };
    const unsigned char c = byte(pAt++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F leaves 2; the
    // next bytes make it 0x82 and then 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks a sequence is not consumed, so it is decoded as the start of the
        // next character.
        if (pAt >= pText.size() || (byte(pAt) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(pAt++) & 0x3F);
    }
    return cp;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Comes before the faces are deleted, as UI text could otherwise still measure through them.
    uninstall();
    for (Face* f : mFaces)
        delete f;
}

bool FontLibrary::load(std::string& pError) {
    for (int i = 0; i < FONT_COUNT; ++i) {
        // Faces from an earlier call are kept, so load can be repeated after a failure and fills
        // only the gaps.
        if (mFaces[i]) continue;
        auto f = std::make_unique<Face>();
        const FaceSource& src = SOURCES[i];
        // Tries the fixed path, then the fallback if there is one, and only then starts the
        // fc-match process.
        if (!readFile(src.path, f->data) && !(src.fallbackPath && readFile(src.fallbackPath, f->data)) &&
            !readFile(fcMatch(src.pattern), f->data)) {
            pError = std::string("no font file for ") + src.pattern + " (looked at " + src.path + ")";
            return false;
        }
        const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
            pError = std::string("the font file for ") + src.pattern + " does not read";
            return false;
        }
        for (char32_t c = 0; c < 128; ++c) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(c), &adv, &lsb);
            f->ascii[c] = static_cast<float>(adv);
        }
        f->digit = *std::max_element(f->ascii.begin() + '0', f->ascii.begin() + '9' + 1);
        for (int d = 0; d < 10; ++d) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // With a cell of 1200 and ink from 300 to 700 the shift is (1200 - 400) / 2 - 300 =
            // 100, which puts the ink at 400 to 800, in the middle. A digit without an outline
            // keeps 0.
            if (stbtt_GetCodepointBox(&f->info, '0' + d, &x0, &y0, &x1, &y1) && x1 > x0)
                f->digitShift[static_cast<size_t>(d)] = (f->digit - static_cast<float>(x1 - x0)) / 2 - x0;
        }
        int gap = 0;
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &gap);
        // mFaces owns the face from here; on the failure returns above, the unique_ptr still frees
        // it.
        mFaces[i] = f.release();
    }
    if (mIcons.empty()) {
        std::ifstream css(ICON_CSS);
        std::stringstream text;
        text << css.rdbuf();
        parseIconCss(text.str(), mIcons);
        if (mIcons.empty()) {
            pError = std::string("no icon names in ") + ICON_CSS;
            return false;
        }
    }
    return true;
}

bool FontLibrary::has(FontId pFont) const {
    return face(pFont) != nullptr;
}

const FontLibrary::Face* FontLibrary::face(FontId pFont) const {
    return mFaces[static_cast<size_t>(pFont)];
}

float FontLibrary::advance(FontId pFont, char32_t pCp, float pPixels) const {
    const Face* f = face(pFont);
    // Without a face this guesses half the pixel size, whereas measure returns 0.
    return f ? f->unscaledAdvance(pCp) * f->scale(pPixels) : 0.5f * pPixels;
}

float FontLibrary::measure(FontId pFont, std::string_view pUtf8, float pPixels) const {
    const Face* f = face(pFont);
    if (!f) return 0;
    float sum = 0;
    for (size_t i = 0; i < pUtf8.size();)
        sum += f->unscaledAdvance(nextCodepoint(pUtf8, i));
    // Advances are summed in font units and scaled once. There is no kerning, so the width of a
    // string is the plain sum of its characters' advances.
    return sum * f->scale(pPixels);
}

// How far right of the pen a digit is drawn so that its ink sits centred in the shared digit cell;
// other characters need no move.
float FontLibrary::cellOffset(FontId pFont, char32_t pCp, float pPixels) const {
    const Face* f = face(pFont);
    if (!f || pCp < '0' || pCp > '9') return 0;
    return f->digitShift[pCp - '0'] * f->scale(pPixels);
}

float FontLibrary::ascent(FontId pFont, float pPixels) const {
    const Face* f = face(pFont);
    return f ? static_cast<float>(f->ascent) * f->scale(pPixels) : 0.8f * pPixels;
}

char32_t FontLibrary::icon(std::string_view pName) const {
    const auto it = mIcons.find(pName);
    return it == mIcons.end() ? 0 : it->second;
}

bool FontLibrary::sdf(FontId pFont, char32_t pCp, float pPixels, GlyphSdf& pOut) const {
    const Face* f = face(pFont);
    if (!f) return false;
    const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(pCp));
    // Glyph 0 is the font's "missing" box; refusing it leaves an absent character blank.
    if (index == 0) return false;
    // The coverage bitmap (stb flattens quadratic and cubic outlines alike), then distances from it:
    // partly covered pixels give the edge to a fraction of a pixel, whole ones the distance to the
    // nearest pixel across the edge, up to SDF_PAD.
    const float scale = f->scale(pPixels);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f->info, index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return false;
    const int pad = SDF_PAD, gw = x1 - x0, gh = y1 - y0, w = gw + 2 * pad, h = gh + 2 * pad;
    std::vector<unsigned char> cover(static_cast<size_t>(w) * h, 0);
    // Drawn pad pixels in from each side, with the full width as stride, so the border stays 0 and
    // leaves room for the outer distances.
    stbtt_MakeGlyphBitmap(&f->info, cover.data() + pad * w + pad, gw, gh, w, scale, scale, index);
    pOut.width = w;
    pOut.height = h;
    pOut.xoff = x0 - pad;
    pOut.yoff = y0 - pad;
    pOut.pixels.assign(static_cast<size_t>(w) * h, 0);
    const auto covered = [&](int x, int y) { return cover[static_cast<size_t>(y) * w + x] >= 128; };
    // 128 is the edge and SDF_PAD pixels span the range to either end; a pad of 4 would give 32
    // steps per pixel.
    const float perPixel = 128.0f / pad;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char c = cover[static_cast<size_t>(y) * w + x];
            float d;
            if (c > 0 && c < 255) {
                // Coverage stands in for distance: a value of 204 is 0.8 covered, so the pixel
                // centre counts as 0.3 pixels inside.
                d = static_cast<float>(c) / 255.0f - 0.5f;
            } else {
                const bool in = c >= 128;
                // If nothing is found, the half pixel taken off below leaves exactly pad, which
                // saturates to 0 outside and 255 inside.
                float best = static_cast<float>(pad) + 0.5f;
                for (int dy = -pad; dy <= pad; ++dy)
                    for (int dx = -pad; dx <= pad; ++dx) {
                        const int qx = x + dx, qy = y + dy;
                        if (qx < 0 || qy < 0 || qx >= w || qy >= h || covered(qx, qy) == in) continue;
                        best = std::min(best, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
                    }
                // Distances run between pixel centres while the edge lies about halfway: a direct
                // neighbour across it, at distance 1, gives 0.5.
                d = (best - 0.5f) * (in ? 1.0f : -1.0f);
            }
            pOut.pixels[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>(std::clamp(128.0f + d * perPixel, 0.0f, 255.0f));
        }
    return true;
}

void FontLibrary::createAtlas() {
    mAtlas = makeTexture();
    glBindTexture(GL_TEXTURE_2D, mAtlas.get());
    mScratch.assign(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
    // Rows are tightly packed single bytes; the default alignment of 4 would misread any width
    // that is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                 mScratch.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    mScratch.clear();
    mScratch.shrink_to_fit();
    mGlyphs.reserve(1024);
}

const Glyph* FontLibrary::glyph(FontId pFont, char32_t pCp, int pPixels) {
    // Font, size and code point each have their own bits, so keys stay distinct while the size is
    // not negative and is below 2^24.
    const uint64_t key = (static_cast<uint64_t>(pFont) << 56) | (static_cast<uint64_t>(pPixels) << 32) | pCp;
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return &it->second;
    if (!mAtlas) return nullptr;
    Glyph g;
    GlyphSdf bits;
    if (sdf(pFont, pCp, static_cast<float>(pPixels), bits) && bits.width > 0 && bits.height > 0) {
        // Glyphs fill shelves from left to right. One that does not fit starts a new shelf below
        // the tallest glyph of the current one, and the spare texel between neighbours keeps
        // linear filtering from mixing them.
        if (mShelfX + bits.width + 1 > ATLAS_SIZE) {
            mShelfX = 1;
            mShelfY += mShelfH + 1;
            mShelfH = 0;
        }
        if (mShelfY + bits.height + 1 > ATLAS_SIZE || bits.width + 2 > ATLAS_SIZE) {
            static bool warned = false;
            if (!warned) logError("renderer: the glyph atlas is full");
            warned = true;
            // Nothing is cached here, so a later request tries again, and a smaller glyph may
            // still find room.
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, mAtlas.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows top first in the bitmap; the atlas keeps them so, and v runs down the glyph.
        glTexSubImage2D(GL_TEXTURE_2D, 0, mShelfX, mShelfY, bits.width, bits.height, GL_RED, GL_UNSIGNED_BYTE,
                        bits.pixels.data());
        const float inv = 1.0f / ATLAS_SIZE;
        g.u0 = static_cast<float>(mShelfX) * inv;
        g.u1 = static_cast<float>(mShelfX + bits.width) * inv;
        g.v0 = static_cast<float>(mShelfY + bits.height) * inv; // bottom of the quad
        g.v1 = static_cast<float>(mShelfY) * inv;               // top
        g.x0 = static_cast<float>(bits.xoff);
        g.x1 = static_cast<float>(bits.xoff + bits.width);
        // The bitmap's y runs down from the baseline and the quad's runs up. An offset of -10 with
        // height 14 gives a top of 10 and a bottom of -4.
        g.y1 = static_cast<float>(-bits.yoff);
        g.y0 = static_cast<float>(-bits.yoff - bits.height);
        g.blank = false;
        mShelfX += bits.width + 1;
        mShelfH = std::max(mShelfH, bits.height);
    }
    // Spaces and characters missing from the font are stored too, as a default Glyph, so sdf is
    // not run for them again.
    return &mGlyphs.emplace(key, g).first->second;
}

void FontLibrary::install() {
    // installedMeasure uses only these two faces; if either is missing, the measure already in
    // place is left alone.
    if (!has(FontId::Body) || !has(FontId::Display)) return;
    gInstalled = this;
    ui::Text::setMeasure(&installedMeasure);
}

void FontLibrary::uninstall() {
    // A library that another has since replaced must not remove the newer one's hook.
    if (gInstalled != this) return;
    gInstalled = nullptr;
    ui::Text::setMeasure(nullptr);
}

} // namespace eng::render
