// The text part of UiLayer: lines from Text::lines with the installed metrics, glyphs from the atlas.
#include "engine/render/UiLayer.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

void UiLayer::emitText(const ui::DrawItem& pItem, const ui::Text& pText) {
    const float s = pItem.canvasScale;
    const Rect& r = pItem.rect->canvasRect();
    const float size = static_cast<float>(pText.fontSize);
    // Glyphs are fetched at whole pixels while layout keeps the exact size: 20 at scale 1.33 is
    // 26.6, fetched at 27, with k about 0.985. Below 1 there is nothing to draw, and k would
    // divide by zero.
    const int pixels = static_cast<int>(std::lround(size * s));
    if (pixels < 1) return;
    const FontId font = pText.face == ui::FontFace::Display ? FontId::Display : FontId::Body;
    pText.lines(r.width, r.height, mLines);
    const ui::InputField* field = ui::UiSystem::of(mEngine).focus();
    // The caret shows for the first half of each second, and only when the focused field owns this
    // text.
    const bool caret = field && field->textComponent.get() == &pText && field->isFocused() && mRenderer &&
                       std::fmod(mRenderer->time(), 1.0f) < 0.5f;
    if (mLines.empty() && !caret) return;

    const float lineHeight = size * pText.lineSpacing;
    // An empty text counts as one line, so the caret of an empty field still gets a place.
    const float block = lineHeight * static_cast<float>(std::max<size_t>(1, mLines.size()));
    const int a = static_cast<int>(pText.alignment);
    const int column = a % 3, row = a / 3; // left / centre / right, upper / middle / lower
    // y grows upwards and top is the block's upper edge: three lines of 24 centred on y 100 start
    // at 136.
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block / 2 : r.yMin() + block;
    // The atlas glyph was made at whole pixels; k maps it onto the exact size.
    const float k = size * s / static_cast<float>(pixels);
    const float ascent = mFonts.ascent(font, size);
    Color base = pText.shownColor();
    base.a *= pItem.alpha;
    const std::string& shown = pText.shownText();
    const auto& runs = pText.runs();

    begin(mAtlas.texture(), pItem);
    const bool outlined = font == FontId::Display;
    // Display text: the shadows of all its glyphs first, so that none falls over a neighbour's fill.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        const Mode mode = pass == 0 ? TEXT_SHADOW : outlined ? TEXT_OUTLINED : TEXT;
        const float dx = pass == 0 ? 1.5f * k : 0, dy = pass == 0 ? -3.0f * k : 0;
        // The run cursor only moves forward, as byte offsets grow from line to line; each pass
        // starts it again.
        size_t run = 0;
        for (size_t i = 0; i < mLines.size(); ++i) {
            const ui::TextLine& line = mLines[i];
            const float x0 = column == 0   ? r.xMin()
                             : column == 1 ? r.center().x - line.width / 2
                                           : r.xMax() - line.width;
            // Half of the spare line height goes above the glyphs: size 20 in a line of 24 starts
            // 2 lower.
            const float baseline =
                top - static_cast<float>(i) * lineHeight - (lineHeight - size) / 2 - ascent;
            float pen = x0 * s;
            const float by = baseline * s;
            for (size_t at = line.begin; at < line.end;) {
                while (run + 1 < runs.size() && runs[run].end <= at)
                    ++run;
                Color c = base;
                if (run < runs.size() && runs[run].colored && runs[run].begin <= at) {
                    c = runs[run].color;
                    // A run's colour replaces the base colour but still takes its alpha, so
                    // coloured words fade with the rest.
                    c.a *= base.a;
                }
                // Moves at past the character, so the run lookup has to come first.
                const char32_t cp = nextCodepoint(shown, at);
                const float gx = pen + mFonts.cellOffset(font, cp, size) * s + dx;
                if (const Glyph* g = mFonts.glyph(font, cp, pixels); g && !g->blank)
                    quad({gx + g->x0 * k, by + g->y0 * k + dy, gx + g->x1 * k, by + g->y1 * k + dy},
                         {g->u0, g->v0, g->u1, g->v1}, c, mode, 0);
                // The pen moves by the exact size, not the rounded one, and also for blank or
                // absent glyphs, which keeps spaces open.
                pen += mFonts.advance(font, cp, size) * s;
            }
        }
    }
    if (caret) {
        const ui::TextLine last = mLines.empty() ? ui::TextLine{} : mLines.back();
        const float x0 = column == 0   ? r.xMin()
                         : column == 1 ? r.center().x - last.width / 2
                                       : r.xMax() - last.width;
        const float lineTop = top - static_cast<float>(std::max<size_t>(1, mLines.size()) - 1) * lineHeight;
        const float x = (x0 + last.width) * s + 1, y1 = (lineTop - (lineHeight - size) / 2) * s;
        const AtlasSprite& w = mAtlas.white();
        // The white sprite comes from the same atlas, so the caret fits the batch begun for the
        // glyphs. It stays at least 2 pixels wide at small scales.
        quad({x, y1 - size * s, x + std::max(2.0f, 2 * s), y1}, {w.u0, w.v0, w.u1, w.v1}, base, SPRITE, 0);
    }
}

} // namespace eng::render
