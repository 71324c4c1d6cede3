// RectMask: clips what its subtree draws, and where it takes input, to its own box.
// ScrollRect: drags its content inside its viewport (a masked box, the content's parent) and holds it
// there: the content never leaves a gap at either end, and content smaller than the viewport sits at the
// top (or left). normalizedPosition is 0 to 1 per axis: x 0 at the left end, y 1 at the top; it is
// applied, and the content held, in the next layout pass.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

#include <optional>

namespace eng::ui {

class RectTransform;

class RectMask final : public Cloneable<RectMask> {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* mRect = nullptr;
};

class ScrollRect final : public Cloneable<ScrollRect, PointerTarget> {
public:
    // The scrolled box, a child of the viewport; null for none.
    void setContent(RectTransform* pContent);
    [[nodiscard]] RectTransform* content() const { return mContent.get(); }
    bool horizontal = false;
    bool vertical = true;
    UiSignal<Vec2> onValueChanged;

    // As of the last layout.
    [[nodiscard]] Vec2 normalizedPosition() const { return mNormalized; }
    void setNormalizedPosition(Vec2 pPosition);
    void setVerticalNormalizedPosition(float pY);
    void setHorizontalNormalizedPosition(float pX);

    [[nodiscard]] bool handlesDrag() const override { return true; }
    void beginDrag(const PointerEvent& pEvent) override;
    void drag(const PointerEvent& pEvent) override;
    void endDrag(const PointerEvent&) override {}

    // Layout pass: holds pContent inside pViewport's box (both laid out); true when it moved the content.
    bool hold(RectTransform& pContent, const RectTransform& pViewport);
    void remapRefs(const RefRemap& pMap) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 mNormalized{0, 1};
    std::optional<float> mPendingX, mPendingY;
    void hook();
    void unhook();

    Ref<RectTransform> mContent;
    Ref<RectTransform> mHeld; // the content it registered with (it may die first)
};

} // namespace eng::ui
