/*
 * Plays an ad as a panel built in code, whose component runs the countdown and reports back
 * through the presenter's steps. Opening is reported while the panel is being set up, earned from
 * the component's update, and closed from the button or from destruction, whichever comes first.
 */
#include "sdk/AdVideoOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/internal/OverlayParts.h"

#include <cmath>

namespace {

using overlay_parts::box;
using overlay_parts::label;

// Counts the ad down in unscaled time and reports its steps; a panel destroyed unclosed closes the ad.
class AdVideoPanel final : public eng::Cloneable<AdVideoPanel> {
public:
    AdPresenter::Steps steps;
    bool rewarded = true;
    float left = AdVideoOverlay::SECONDS;
    eng::Ref<eng::ui::Text> countdown;

    // Reports the close first; the finish call from onDestroy then finds no callback left.
    void close() {
        finish();
        eng::destroy(&gameObject());
    }

protected:
    // The early return keeps the end of the countdown, and so the reward, to a single time.
    // Reaching zero does not close the panel; it stays until it is closed or destroyed.
    void update() override {
        if (left <= 0) return;
        left -= gameObject().engine().time().unscaledDeltaTime();
        if (left <= 0) {
            left = 0;
            if (rewarded && steps.earned) steps.earned();
            steps.earned = nullptr;
        }
        showLeft();
    }
    void onDestroy() override { finish(); }

private:
    // Empties all steps before calling closed, so closed is reported at most once and a closed ad
    // can no longer earn its reward.
    void finish() {
        auto closed = std::move(steps.closed);
        steps = {};
        if (closed) closed();
    }

public:
    // Rounds up, so 4.2 seconds left reads 5 and 0.3 reads 1; the finished text appears only at
    // zero.
    void showLeft() {
        eng::ui::Text* t = countdown.get();
        if (t == nullptr) return;
        if (left > 0)
            t->setText((rewarded ? "Reward in " : "Ad ends in ") +
                       std::to_string(static_cast<int>(std::ceil(left))));
        else
            t->setText(rewarded ? "REWARD EARNED" : "AD FINISHED");
    }
};

} // namespace

// An ad still playing is closed through the panel's onDestroy.
AdVideoOverlay::~AdVideoOverlay() {
    if (eng::GameObject* root = mRoot.get()) eng::destroy(root);
}

void AdVideoOverlay::present(const std::string& /*pAdUnitId*/, bool pRewarded, Steps pSteps) {
    if (eng::GameObject* old = mRoot.get()) eng::destroy(old); // closes what it still played
    const eng::Vec2 mid{0.5f, 0.5f};
    eng::GameObject& root = box(mEngine, ROOT_NAME, nullptr, {0, 0}, {1, 1}, {}, {});
    mEngine.scenes().dontDestroyOnLoad(&root);
    root.addComponent<eng::ui::Canvas>().sortingOrder = SORTING_ORDER;
    auto& holder = root.addComponent<AdVideoPanel>();
    holder.rewarded = pRewarded;
    // The backdrop hides the whole game, as a video does, and takes every press that misses the close button.
    eng::GameObject& panel = box(mEngine, "Panel", &root, {0, 0}, {1, 1}, {}, {});
    panel.addComponent<eng::ui::Image>("ui_white").color = eng::Color{0.118f, 0.165f, 0.29f, 1};

    eng::GameObject& title = box(mEngine, "Title", &panel, mid, mid, {0, 60}, {600, 260});
    label(mEngine, title, "AD", 200, eng::ui::FontFace::Display).color = eng::Color{1.0f, 0.788f, 0.157f, 1};
    eng::GameObject& count = box(mEngine, "Countdown", &panel, mid, mid, {0, -130}, {800, 80});
    holder.countdown = eng::Ref<eng::ui::Text>(label(mEngine, count, "", 44, eng::ui::FontFace::Display));

    // The click handler holds a Ref and checks it, since the panel may be gone when it runs.
    eng::Ref<AdVideoPanel> closer(holder);
    // The game's own close button: a red rounded square with its cross.
    eng::GameObject& close = box(mEngine, "btnClose", &panel, {1, 1}, {1, 1}, {-80, -80}, {100, 100});
    close.addComponent<eng::ui::Image>("b_close_1");
    close.addComponent<eng::ui::Button>().onClick.addForever([closer] {
        if (AdVideoPanel* p = closer.get()) p->close();
    });
    // Set before opening is reported, so panel() already answers with the new panel inside that
    // callback.
    mRoot = eng::Ref<eng::GameObject>(root);

    if (pSteps.opening) pSteps.opening();
    pSteps.opening = nullptr;
    // The component gets the remaining steps only now; showLeft then fills the caption without
    // waiting for the first update, with "Reward in 5" for a rewarded ad.
    holder.steps = std::move(pSteps);
    holder.showLeft();
}
