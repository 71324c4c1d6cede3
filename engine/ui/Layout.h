// Layout groups place their children during the UiSystem's layout pass, before the children are laid
// out themselves. Horizontal and vertical groups stack the children along their axis with padding and
// spacing; with childControlWidth / Height they size the children too: each gets its preferred size,
// and any room left is shared out by the flexible weights (a LayoutElement's flexibleWidth), so bars of
// flexible widths 0.2, 0.5 and 0.3 take those parts of the row. A grid group places cells of one size in
// rows of a fixed or fitting column count. With fitContent the group's own box grows along its stacking
// axis (down, for a grid) to hold its children: a scrolling list's content. Children with ignoreLayout are
// left alone. A child's sizes come from its LayoutElement where set (>= 0), else from its current size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/ui/Text.h"

namespace eng::ui {

class RectTransform;

class LayoutElement final : public Cloneable<LayoutElement> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* mRect = nullptr;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class LayoutKind { Horizontal, Vertical, Grid };

class LayoutGroup final : public Cloneable<LayoutGroup> {
public:
    explicit LayoutGroup(LayoutKind pKind = LayoutKind::Vertical) : kind(pKind) {}

    LayoutKind kind;
    Padding padding;
    float spacing = 0;       // horizontal and vertical groups
    Vec2 cellSize{100, 100}; // grid
    Vec2 gridSpacing{};      // grid
    int columns = 0;         // grid: 0 fits as many as the width holds
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool fitContent = false;

    // Resizes pSelf along the stacking axis when fitContent (before pSelf is placed).
    void fit(RectTransform& pSelf) const;
    // Sets every laid-out child's anchors, size and position inside pSelf's box.
    void arrange(RectTransform& pSelf) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* mRect = nullptr;
};

} // namespace eng::ui
