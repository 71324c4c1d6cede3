/*
 * Builds the purchase question as a tree of UI objects and routes a single answer back to whoever
 * asked. ask() moves the callback into a component on the root object; a button press takes it out
 * through give(), and destruction of the root takes it out through onDestroy(). The overlay keeps
 * a reference to the root and tests it for null before use, because a press destroys the root
 * without telling the overlay.
 */
#include "sdk/StoreApproveOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/internal/OverlayParts.h"

namespace {

using overlay_parts::box;
using overlay_parts::label;

// Holds the answer of the question the panel shows; a panel destroyed unanswered cancels.
class StoreApprovePanel final : public eng::Cloneable<StoreApprovePanel> {
public:
    StoreApprover::Answer answer;

    // The callback is moved out and the field nulled before the call. The destroy() at the end
    // leads to onDestroy(), which then finds nothing to call, so an approval is not followed by a
    // cancel.
    void give(StoreOutcome pOutcome) {
        StoreApprover::Answer taken = std::move(answer);
        answer = nullptr;
        if (taken) taken(pOutcome);
        eng::destroy(&gameObject());
    }

protected:
    void onDestroy() override {
        StoreApprover::Answer taken = std::move(answer);
        answer = nullptr;
        if (taken) taken(StoreOutcome::Cancel);
    }
};

} // namespace

StoreApproveOverlay::~StoreApproveOverlay() {
    if (eng::GameObject* root = mRoot.get()) {
        // Emptying the answer first keeps onDestroy() from calling back. The callback can point
        // into the store that owns this overlay, and that store may itself be in the middle of its
        // destruction.
        if (auto* panel = root->getComponent<StoreApprovePanel>()) panel->answer = nullptr;
        eng::destroy(root);
    }
}

void StoreApproveOverlay::ask(const std::string& pProductId, Answer pAnswer) {
    if (eng::GameObject* old = mRoot.get()) eng::destroy(old); // cancels what it still held
    const eng::Vec2 mid{0.5f, 0.5f};
    eng::GameObject& root = box(mEngine, ROOT_NAME, nullptr, {0, 0}, {1, 1}, {}, {});
    mEngine.scenes().dontDestroyOnLoad(&root);
    root.addComponent<eng::ui::Canvas>().sortingOrder = SORTING_ORDER;
    auto& holder = root.addComponent<StoreApprovePanel>();
    holder.answer = std::move(pAnswer);
    // The dimmed backdrop takes every press that misses the buttons, so nothing behind is reached.
    eng::GameObject& shade = box(mEngine, "Shade", &root, {0, 0}, {1, 1}, {}, {});
    shade.addComponent<eng::ui::Image>("ui_white").color = eng::Color{0, 0, 0, 0.6f};

    eng::GameObject& panel = box(mEngine, "Panel", &root, mid, mid, {}, {560, 300});
    panel.addComponent<eng::ui::Image>("ui_white").color = eng::Color{0.15f, 0.17f, 0.22f, 1};
    // The anchors span the panel's width, so the x of the size is a difference: 560 - 40 leaves a
    // title 520 wide.
    eng::GameObject& title = box(mEngine, "Title", &panel, {0, 1}, {1, 1}, {0, -70}, {-40, 100});
    label(mEngine, title, "Buy " + pProductId + "?", 26);

    // The click handlers outlive this call, so they hold a Ref: a press that comes after the panel
    // is gone finds null and does nothing.
    eng::Ref<StoreApprovePanel> answerer(holder);
    const auto button = [&](const char* pName, const char* pText, float pX, eng::Color pColor,
                            StoreOutcome pOutcome) {
        // The buttons sit 260 apart and are 220 wide, which leaves a gap of 40 between them.
        eng::GameObject& o = box(mEngine, pName, &panel, {0.5f, 0}, {0.5f, 0}, {pX, 70}, {220, 80});
        o.addComponent<eng::ui::Image>("ui_white").color = pColor;
        o.addComponent<eng::ui::Button>().onClick.addForever([answerer, pOutcome] {
            if (StoreApprovePanel* p = answerer.get()) p->give(pOutcome);
        });
        label(mEngine, o, pText, 28, eng::ui::FontFace::Display);
    };
    button("btnApprove", "APPROVE", -130, eng::Color{0.2f, 0.6f, 0.3f, 1}, StoreOutcome::Success);
    button("btnDecline", "DECLINE", 130, eng::Color{0.6f, 0.25f, 0.2f, 1}, StoreOutcome::Cancel);
    mRoot = eng::Ref<eng::GameObject>(root);
}
