// CanvasController: fits the UI canvas scaler's width-or-height match to the window shape when it starts
// and again whenever the window is resized; a window without height keeps the last match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class CanvasController final : public eng::Component {
public:
    // Taken from the controller's own object when missing.
    eng::Ref<eng::ui::Canvas> canvasScaler;

    // The match for a window of aspect pAspect (width / height).
    [[nodiscard]] static float matchFor(float pAspect);
    void fitScreen(eng::Vec2 pScreen);

protected:
    void start() override;
    void lateUpdate() override;

private:
    eng::Vec2 mFittedScreen{};
};
