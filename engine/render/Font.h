// Fonts: the display face (rounded, for titles, buttons and numbers), the body face and the icon font,
// read through stb_truetype from the system's font files (fixed Debian paths, else fc-match). Glyphs are
// signed-distance bitmaps (SDF_PAD pixels of distance around the outline), so one glyph serves its fill,
// its outline and its shadow. glyph() fills a shared GL atlas on demand, one entry per face, pixel size
// and code point; sdf() makes the same bitmap on the CPU (the sprite builder draws icons with it).
// Digits share one advance (tabular) so counters do not jitter. install() makes Text measure with these
// metrics; the measure then works in canvas units, at fontSize pixels per em.
#pragma once

#include "engine/render/Gl.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::render {

enum class FontId { Body, Display, Icons, COUNT };
constexpr int FONT_COUNT = static_cast<int>(FontId::COUNT);

// Next code point of the UTF-8 text pText from byte pAt (advanced); U+FFFD for a bad byte.
char32_t nextCodepoint(std::string_view pText, size_t& pAt);

// A glyph's distance bitmap: 128 on the outline, 128 / SDF_PAD per pixel (higher inside).
struct GlyphSdf {
    std::vector<uint8_t> pixels; // width * height, rows top first
    int width = 0, height = 0;
    int xoff = 0, yoff = 0; // top left of the bitmap from the pen on the baseline (pixels, y down)
};

// A glyph in the atlas, at the pixel size it was made for.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad around the pen on the baseline, pixels, y up
    bool blank = true;                    // nothing to draw (a space)
};

class FontLibrary {
public:
    static constexpr int SDF_PAD = 5;
    static constexpr int ATLAS_SIZE = 2048;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Reads the three faces and the icon names; false with pError naming what is missing.
    bool load(std::string& pError);
    [[nodiscard]] bool has(FontId pFont) const;

    // Advance of pCp at pPixels per em.
    [[nodiscard]] float advance(FontId pFont, char32_t pCp, float pPixels) const;
    [[nodiscard]] float measure(FontId pFont, std::string_view pUtf8, float pPixels) const;
    // Where the glyph of pCp sits from the pen at pPixels: a digit is moved so that its ink is centred in
    // its tabular cell, every other glyph stays at 0.
    [[nodiscard]] float cellOffset(FontId pFont, char32_t pCp, float pPixels) const;
    // Height of the ascender above the baseline at pPixels per em.
    [[nodiscard]] float ascent(FontId pFont, float pPixels) const;
    // The icon font's code point for pName ("account", "lock"), 0 for a name it lacks.
    [[nodiscard]] char32_t icon(std::string_view pName) const;
    [[nodiscard]] const std::map<std::string, char32_t, std::less<>>& icons() const { return mIcons; }

    // CPU distance bitmap of pCp at pPixels; false when the face lacks the glyph or it is blank.
    bool sdf(FontId pFont, char32_t pCp, float pPixels, GlyphSdf& pOut) const;

    // Makes the GL atlas (needs a context).
    void createAtlas();
    [[nodiscard]] GLuint atlasTexture() const { return mAtlas.get(); }
    // The atlas glyph of pCp at pPixels (whole pixels per em), made on first use; null when the atlas
    // is full or missing.
    const Glyph* glyph(FontId pFont, char32_t pCp, int pPixels);

    // Makes eng::ui::Text measure with this library (until uninstall or destruction).
    void install();
    void uninstall();

private:
    struct Face;
    [[nodiscard]] const Face* face(FontId pFont) const;

    std::array<Face*, FONT_COUNT> mFaces{};
    std::map<std::string, char32_t, std::less<>> mIcons;
    std::unordered_map<uint64_t, Glyph> mGlyphs;
    GlTexture mAtlas;
    int mShelfX = 1, mShelfY = 1, mShelfH = 0;
    std::vector<uint8_t> mScratch;
};

} // namespace eng::render
