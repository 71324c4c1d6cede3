// Canvas: the root of a UI tree, with a reference-resolution scaler. The canvas box is the window in
// canvas units: scaleFactor() = (w / refW)^(1 - m) * (h / refH)^m for match m in [0, 1] (0 follows the
// width, 1 the height), so a tree laid out for the reference resolution keeps its proportions along the
// matched side at any window shape. Canvases draw and take input by sortingOrder, then by the order they
// were enabled in.
// CanvasGroup: alpha, interactable and blocksRaycasts for a whole subtree (multiplied / and-ed with the
// groups above it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectTransform;

class Canvas final : public Cloneable<Canvas> {
public:
    Vec2 referenceResolution{1280, 720};
    // false: one canvas unit per pixel.
    bool scaleWithScreen = true;
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Pixels per canvas unit for the current window.
    [[nodiscard]] float scaleFactor() const;
    // The window in canvas units.
    [[nodiscard]] Vec2 canvasSize() const;
    [[nodiscard]] RectTransform& rect() const { return *mRect; }
    [[nodiscard]] uint64_t enableOrder() const { return mEnableOrder; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* mRect = nullptr;
    uint64_t mEnableOrder = 0;
};

class CanvasGroup final : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RectTransform* mRect = nullptr;
};

} // namespace eng::ui
