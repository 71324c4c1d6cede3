/*
 * Turns a marked-up string into the characters shown plus colour runs, and breaks those characters
 * into lines for a box. Setting the text or the mode goes through rebuild(), which refills mShown
 * and mRuns together; line breaking then works on mShown alone, so runs and lines use the same
 * byte offsets. Widths come from one measuring function shared by all labels. Lines are worked out
 * afresh on each call, so a changed font size or measure needs no invalidation here.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Sprites.h"

#include <algorithm>

namespace eng::ui {

namespace {

// Counts characters, not bytes: a two-byte "é" at size 24 is 12 units wide, the same as "e".
float fixedAdvance(std::string_view pText, int pFontSize, FontFace) {
    size_t chars = 0;
    for (unsigned char c : pText)
        if ((c & 0xC0) != 0x80) ++chars; // UTF-8 lead bytes only
    return static_cast<float>(chars) * 0.5f * static_cast<float>(pFontSize);
}

TextMeasure gMeasure = &fixedAdvance;

} // namespace

// Null brings back the fixed advance, so gMeasure can be called without a check.
void Text::setMeasure(TextMeasure pMeasure) {
    gMeasure = pMeasure ? pMeasure : &fixedAdvance;
}

TextMeasure Text::measure() {
    return gMeasure;
}

void Text::setText(std::string pText) {
    if (pText == mText && !mShown.empty()) return;
    mText = std::move(pText);
    rebuild();
}

void Text::setRichText(bool pRich) {
    mRichText = pRich;
    rebuild();
}

void Text::rebuild() {
    mShown.clear();
    mRuns.clear();
    // Plain mode gives one uncoloured run even for empty text, whereas the markup path below drops
    // empty runs.
    if (!mRichText) {
        mShown = mText;
        mRuns.push_back({0, mShown.size()});
        return;
    }
    std::vector<Color> stack; // open colour runs
    size_t runStart = 0;
    // Has to run before the stack changes, because the run takes the colour on top at that moment.
    // "a<color=red>b</color>" gives 0..1 uncoloured and 1..2 red.
    auto closeRun = [&] {
        if (mShown.size() > runStart) {
            TextRun run{runStart, mShown.size()};
            if (!stack.empty()) {
                run.color = stack.back();
                run.colored = true;
            }
            mRuns.push_back(run);
        }
        runStart = mShown.size();
    };
    const std::string_view all = mText;
    size_t i = 0;
    while (i < all.size()) {
        if (all[i] == '<') {
            const size_t close = all.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = all.substr(i + 1, close - i - 1);
                Color c;
                if (tag.starts_with("color=") && parseColor(tag.substr(6), c)) {
                    closeRun();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                // A closing tag with nothing open falls through and is shown as typed.
                if (tag == "/color" && !stack.empty()) {
                    closeRun();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        mShown.push_back(all[i]);
        ++i;
    }
    closeRun();
}

float Text::preferredWidth() const {
    return gMeasure(mShown, fontSize, face);
}

std::vector<TextLine> Text::lines(float pWidth, float pHeight) const {
    std::vector<TextLine> out;
    lines(pWidth, pHeight, out);
    return out;
}

void Text::lines(float pWidth, float pHeight, std::vector<TextLine>& pOut) const {
    pOut.clear();
    const std::string_view s = mShown;
    const bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    size_t lineStart = 0;
    // The <= gives empty text one empty line, and "a\n" a second, empty one at 2..2.
    while (lineStart <= s.size()) {
        size_t hardEnd = s.find('\n', lineStart);
        if (hardEnd == std::string_view::npos) hardEnd = s.size();
        size_t end = hardEnd;
        if (wrap && gMeasure(s.substr(lineStart, end - lineStart), fontSize, face) > pWidth) {
            // The longest run of whole words that fits; a word longer than the line is broken.
            size_t best = lineStart;
            for (size_t k = lineStart; k < hardEnd; ++k)
                if (s[k] == ' ' && gMeasure(s.substr(lineStart, k - lineStart), fontSize, face) <= pWidth)
                    best = k;
            if (best == lineStart) {
                // Takes at least one position even if that is too wide, or lineStart would never
                // move on.
                best = lineStart + 1;
                while (best < hardEnd &&
                       gMeasure(s.substr(lineStart, best + 1 - lineStart), fontSize, face) <= pWidth)
                    ++best;
            }
            end = best;
        }
        size_t trimmed = end;
        while (trimmed > lineStart && s[trimmed - 1] == ' ')
            --trimmed;
        pOut.push_back(
            {lineStart, trimmed, gMeasure(s.substr(lineStart, trimmed - lineStart), fontSize, face)});
        lineStart = end;
        while (lineStart < hardEnd && s[lineStart] == ' ')
            ++lineStart;
        if (lineStart == hardEnd) {
            if (hardEnd == s.size()) break;
            ++lineStart; // past the newline
        }
    }
    if (verticalOverflow == VerticalOverflow::Truncate) {
        const float lineHeight = static_cast<float>(fontSize) * lineSpacing;
        // The small addend keeps a full line from being lost to rounding: height 72 at line height
        // 24 must give 3, even if the division lands just under it.
        const size_t fit =
            lineHeight > 0 ? static_cast<size_t>(std::max(0.0f, pHeight) / lineHeight + 1e-4f) : pOut.size();
        if (pOut.size() > fit) pOut.resize(fit);
    }
}

} // namespace eng::ui
