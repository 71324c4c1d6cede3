// TutorialView: the one teaching overlay: a pointing hand (a skeleton figure) with an optional message,
// over an optional dimming layer, and optionally one control of the screen lifted above the dimming (put
// under the message's parent, where it draws above the dimming and alone takes the pointer). It holds no
// tutorial progress: callers decide when a step shows. A new lifting step first puts back the control
// lifted before. A step that points at a control lays the UI out first, so a control shown in the same
// frame (never laid out yet, as on a first showing) is found where it will stand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Canvas;
class Image;
class RectTransform;
class SkeletonGraphic;
class Text;
} // namespace ui
} // namespace eng

class TutorialView final : public eng::Component {
public:
    static constexpr const char* MSG_MERGE = "MOVE IDENTICAL TROOPS TOGETHER TO MERGE THEM!";
    static constexpr const char* MSG_USE_BOOSTER = "DIFFICULT LEVEL, CALL REINFORCEMENTS TO HELP";
    static constexpr const char* MSG_GET_TROOP = "IT'S TIME TO SPEND SOME TO GET MORE TROOPS!";
    static constexpr eng::Vec2 BOOSTER_MESSAGE_POSITION{0, -245};
    static constexpr float PURCHASE_HAND_RAISE = 40;

    eng::Ref<eng::GameObject> container;
    eng::Ref<eng::ui::Image> overlay;
    eng::Ref<eng::ui::Text> message;
    eng::Ref<eng::ui::SkeletonGraphic> effHand;
    eng::Ref<eng::ui::RectTransform> effHandRt;
    std::string anim_hold, anim_merge, anim_tap_1, anim_tap_2;
    eng::Ref<eng::ui::Canvas> canvas;

    // Null until a component of the current engine has started, and again after it is destroyed (a
    // test's second game never reaches the first one's overlay).
    [[nodiscard]] static TutorialView* getInstance();

    void showTut(const std::string& pMessageText, bool pHasOverlay);
    void showTutStartGame();
    // The hand drags toward the second cell (world objects placed through the main camera).
    void showTutMerge(const eng::Transform& pCell1, const eng::Transform& pCell2);
    void showTutNextLevel(eng::GameObject& pBtnFight);
    // Null: the hand stays where it was.
    void showTutUseBooster(eng::GameObject* pBtnBooster);
    void showTutGetTroop(eng::GameObject& pBtnRecruit);
    void showTutGetTroopPurchase(eng::GameObject& pCard, eng::GameObject& pBtn);
    void hideTut();

    [[nodiscard]] bool isShown() const;
    // The control lifted now, or null.
    [[nodiscard]] eng::GameObject* liftedControl() const { return target.get(); }

protected:
    void start() override;
    void onDestroy() override;

private:
    // Shows the hand with pAnimation looping on track 0, its tweens stopped.
    void playHand(const std::string& pAnimation);
    // Puts the hand's pivot on pCanvasPoint (canvas units).
    void placeHand(eng::Vec2 pCanvasPoint);
    [[nodiscard]] static eng::Vec2 centerOf(eng::GameObject& pObject);
    // Lays out every canvas now, so the boxes read next are current.
    void layoutNow();
    void lift(eng::GameObject& pControl);
    void putBack();

    static inline TutorialView* instance = nullptr;
    eng::Ref<eng::GameObject> oldParent;
    eng::Ref<eng::GameObject> target;
    eng::Vec2 oldPos{};
    int oldIndex = 0;
    eng::Vec2 mOldAnchorMin{}, mOldAnchorMax{}, mOldSize{};
};
