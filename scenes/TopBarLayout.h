// The shared top bar: the gold and gem counters (buttons with a counter and an icon each) and the
// flying-reward effect with its coin and gem token pools. It lies above the views and shows only while
// the current view is one that shows counters (home, shop, recruit camp).
#pragma once

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
} // namespace ui
} // namespace eng
class CurrencyView;
class RewardFx;

namespace screen_layout {

struct ScreenContext;

struct TopBar {
    eng::GameObject* bar = nullptr;
    eng::ui::Button* btnGold = nullptr;
    eng::ui::Button* btnGem = nullptr;
    CurrencyView* goldView = nullptr;
    CurrencyView* gemView = nullptr;
    eng::ui::RectTransform* goldIcon = nullptr;
    eng::ui::RectTransform* gemIcon = nullptr;
    RewardFx* rewardFx = nullptr;
};

// Build after the views, so that the bar draws above them.
TopBar buildTopBar(ScreenContext& pScreens);

} // namespace screen_layout
