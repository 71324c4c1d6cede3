// Text: a label. With richText on, <color=#RRGGBB[AA]> or <color=name> ... </color> runs colour parts of
// the text (runs nest; an unclosed run lasts to the end; a tag that does not parse shows as it stands).
// With richText off the text is shown literally, markup and all: the mode for names that come from
// outside. Lines wrap at word boundaries to the box width (or overflow it), and lines past the box height
// are cut (or overflow); the widths come from the installed metrics (the renderer's font, or a fixed
// advance of 0.5 x fontSize per character headless).
#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };
enum class FontFace { Body, Display };

struct TextRun {
    size_t begin = 0, end = 0;    // byte range of shownText()
    Color color = Color::white(); // the run's colour; white runs take the graphic's colour
    bool colored = false;
};

struct TextLine {
    size_t begin = 0, end = 0; // byte range of shownText(), trailing space left out
    float width = 0;
};

// Width of pText at pFontSize in canvas units.
using TextMeasure = float (*)(std::string_view pText, int pFontSize, FontFace pFace);

class Text final : public Cloneable<Text, Graphic> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    Text() = default;
    explicit Text(std::string pText) { setText(std::move(pText)); }

    int fontSize = 24;
    FontFace face = FontFace::Body;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.2f; // line height in font sizes

    [[nodiscard]] GraphicKind kind() const override { return GraphicKind::Text; }
    [[nodiscard]] const std::string& text() const { return mText; }
    void setText(std::string pText);
    [[nodiscard]] bool richText() const { return mRichText; }
    void setRichText(bool pRich);
    // The characters shown: the text without its markup, or the whole text in plain mode.
    [[nodiscard]] const std::string& shownText() const { return mShown; }
    [[nodiscard]] const std::vector<TextRun>& runs() const { return mRuns; }

    // The lines shown in a box pWidth x pHeight (canvas units).
    [[nodiscard]] std::vector<TextLine> lines(float pWidth, float pHeight) const;
    // The same into pOut (cleared first; keeps its capacity, so a warm caller allocates nothing).
    void lines(float pWidth, float pHeight, std::vector<TextLine>& pOut) const;
    // The width and height the text takes unwrapped.
    [[nodiscard]] float preferredWidth() const;

    static void setMeasure(TextMeasure pMeasure);
    [[nodiscard]] static TextMeasure measure();

private:
    void rebuild();

    std::string mText;
    bool mRichText = true;
    std::string mShown;
    std::vector<TextRun> mRuns;
};

} // namespace eng::ui
