// The fonts the UI draws with: icon names resolve, and the real metrics change how text wraps.
#include "engine/render/Font.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "tests/testkit/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using eng::render::FontId;
using eng::render::FontLibrary;

bool loadOrSkip(FontLibrary& pFonts, std::string& pWhy) {
    return pFonts.load(pWhy);
}

TEST(FontTest, EveryIconInTheSpritesResolvesInTheIconFont) {
    FontLibrary fonts;
    std::string error;
    if (!loadOrSkip(fonts, error)) GTEST_SKIP() << error;
    testkit::HeadlessEngine h;
    const auto& catalog = eng::ui::SpriteCatalog::of(h.engine());
    ASSERT_EQ(catalog.error(), "");
    int icons = 0;
    for (const auto& [name, desc] : catalog.all()) {
        if (desc.icon.empty() || desc.icon.starts_with("unit:")) continue;
        ++icons;
        const char32_t cp = fonts.icon(desc.icon);
        EXPECT_NE(cp, 0u) << name << ": icon \"" << desc.icon << "\" is not in the installed icon font";
        eng::render::GlyphSdf glyph;
        EXPECT_TRUE(cp == 0 || fonts.sdf(FontId::Icons, cp, 48, glyph)) << desc.icon << " has no outline";
    }
    EXPECT_GT(icons, 20);
}

// With the real metrics narrow and wide letters differ, digits keep one width, and the wrapping that Text
// does agrees with the advances the renderer draws with.
TEST(FontTest, RealMetricsReplaceTheFixedAdvance) {
    FontLibrary fonts;
    std::string error;
    if (!loadOrSkip(fonts, error)) GTEST_SKIP() << error;
    eng::ui::Text text("illicit little lilies fill it");
    text.fontSize = 20;
    text.verticalOverflow = eng::ui::VerticalOverflow::Overflow;
    const auto fixed = text.lines(200, 100);
    fonts.install();
    const auto real = text.lines(200, 100);
    EXPECT_NE(fixed.size(), real.size()) << "narrow letters fit on one line only with the real advances";
    for (const auto& line : real) {
        EXPECT_LE(line.width, 200.0f);
        float drawn = 0;
        const std::string_view s =
            std::string_view(text.shownText()).substr(line.begin, line.end - line.begin);
        for (size_t i = 0; i < s.size();)
            drawn += fonts.advance(FontId::Body, eng::render::nextCodepoint(s, i), 20);
        EXPECT_NEAR(line.width, drawn, 1e-3f);
    }
    for (FontId face : {FontId::Body, FontId::Display}) {
        EXPECT_LT(fonts.measure(face, "iiii", 30), fonts.measure(face, "WWWW", 30));
        EXPECT_FLOAT_EQ(fonts.measure(face, "1111", 30), fonts.measure(face, "8888", 30)) << "tabular digits";
        EXPECT_NEAR(fonts.measure(face, "ab", 60), 2 * fonts.measure(face, "ab", 30), 1e-3f);
    }
    fonts.uninstall();
    EXPECT_EQ(text.lines(200, 100).size(), fixed.size()) << "uninstalling brings the fixed advance back";
}

TEST(FontTest, Utf8DecodingSurvivesDamagedBytes) {
    struct Case {
        const char* text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},      {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}}, {"\xC3", {0xFFFD}}, // cut short at the end
        {"\x80z", {0xFFFD, 'z'}},                            // a stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> got;
        const std::string_view s = c.text;
        for (size_t i = 0; i < s.size();)
            got.push_back(eng::render::nextCodepoint(s, i));
        EXPECT_EQ(got, c.expected);
    }
}

// Digits share one cell width, and each digit's ink sits in the middle of its cell: a narrow "1" must not
// hug the left edge ("x154" would read "x1 54").
TEST(FontTest, DigitInkIsCentredInItsCell) {
    FontLibrary fonts;
    std::string error;
    if (!loadOrSkip(fonts, error)) GTEST_SKIP() << error;
    constexpr float px = 64;
    for (const FontId font : {FontId::Display, FontId::Body}) {
        const float cell = fonts.advance(font, '0', px);
        for (char32_t d = '0'; d <= '9'; ++d) {
            eng::render::GlyphSdf g;
            ASSERT_TRUE(fonts.sdf(font, d, px, g));
            const float inkCentre =
                fonts.cellOffset(font, d, px) + static_cast<float>(g.xoff) + static_cast<float>(g.width) / 2;
            EXPECT_NEAR(inkCentre, cell / 2, 1.5f)
                << "digit " << static_cast<char>(d) << " of face " << static_cast<int>(font);
        }
        EXPECT_EQ(fonts.cellOffset(font, 'A', px), 0.0f);
    }
}

} // namespace
