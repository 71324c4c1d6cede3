/*
 * Builds the top bar's object tree and returns pointers into it. buildTopBar makes a root that
 * holds the Bar with its two counters, a Tokens layer and a centre point, then wires the counters'
 * icons and views into a RewardFx on the root. A TopBarVisibility on the same root polls the view
 * switch on each update and turns only the Bar on or off.
 */
#include "scenes/TopBarLayout.h"

#include "scenes/ScreenBuilder.h"

#include "screens/RewardFx.h"

#include <array>
#include <string_view>

namespace screen_layout {
namespace {

// Shows the bar exactly while the view switch's current view is one of those with counters.
class TopBarVisibility final : public eng::Cloneable<TopBarVisibility> {
public:
    eng::Ref<ui::ViewSwitcher> views;
    eng::Ref<GameObject> bar;

    void remapRefs(const eng::RefRemap& pMap) override {
        pMap.apply(views);
        pMap.apply(bar);
    }

protected:
    void update() override { refresh(); }
    void start() override { refresh(); }

private:
    // Calls setActive only when the state really changes. While either reference is gone, the bar
    // keeps its last state.
    void refresh() {
        // Compared as whole strings: a view event renamed elsewhere must be renamed here too, or
        // the bar stays hidden on that view.
        static constexpr std::array<std::string_view, 3> WITH_COUNTERS{"GoTo MenuHome", "GoTo MenuShop",
                                                                       "GoTo MenuRecruitCamp"};
        const ui::ViewSwitcher* switcher = views.get();
        GameObject* shown = bar.get();
        if (switcher == nullptr || shown == nullptr) return;
        const std::string_view current = switcher->currentEvent();
        bool show = false;
        for (std::string_view name : WITH_COUNTERS)
            show = show || current == name;
        if (shown->activeSelf() != show) shown->setActive(show);
    }
};

struct Counter {
    ui::Button* button;
    CurrencyView* view;
    ui::RectTransform* icon;
};

// The track image, Button and CurrencyView share one object; the value text, icon and plus badge
// are its children. The text shows "0" until the view writes to it. pType is 0 for gold and 1 for
// gems, as buildTopBar passes it.
Counter counter(Builder& b, GameObject& pBar, const char* pName, Vec2 pAt, const char* pIcon, int pType) {
    GameObject& o = b.box(pName, pBar, pAt, {230, 60}, {1, 1});
    b.image(o, "ui_bar_track", true).type = ui::ImageType::Sliced;
    ui::Button& button = o.addComponent<ui::Button>();
    CurrencyView& view = o.addComponent<CurrencyView>();
    view.currencyType = pType;
    ui::Text& value = b.label(o, "value", {130, 30}, {160, 50}, "0", 30);
    value.alignment = ui::TextAnchor::MiddleCenter;
    view.valueView = &value;
    GameObject& icon = b.box("icon", o, {10, 30}, {64, 64});
    b.image(icon, pIcon);
    GameObject& plus = b.box("plus", o, {222, 30}, {40, 40});
    b.image(plus, "ui_badge");
    b.label(plus, "label", {20, 20}, {40, 40}, "+", 28);
    return {&button, &view, &ui::rectOf(icon)};
}

// A hidden token template beside the tokens it is cloned into.
GameObject& token(Builder& b, GameObject& pLayer, const char* pName, const char* pSprite) {
    GameObject& o = b.box(pName, pLayer, {0, 0}, {48, 48});
    b.image(o, pSprite);
    o.setActive(false);
    return o;
}

} // namespace

TopBar buildTopBar(ScreenContext& pScreens) {
    Builder& b = pScreens.b;
    // The root stays active so bursts finish while the bar itself is hidden.
    GameObject& root = b.stretched("TopBar", pScreens.canvas);
    GameObject& bar = b.stretched("Bar", root);
    const Counter gold = counter(b, bar, "btnGold", {-450, -42}, "i_coin_1", 0);
    const Counter gem = counter(b, bar, "btnGem", {-170, -42}, "i_gem_1", 1);
    // A sibling made after Bar, so tokens draw over the counters and are not hidden along with
    // them.
    GameObject& tokens = b.stretched("Tokens", root);
    GameObject& center = b.box("center", root, {640, 360}, {0, 0});

    RewardFx& fx = root.addComponent<RewardFx>();
    fx.GoldTarget = gold.icon;
    fx.CashTarget = gem.icon;
    fx.center = &ui::rectOf(center);
    fx.goldView = gold.view;
    fx.gemView = gem.view;
    fx.mGoldFlyingPool.emplace_back(&token(b, tokens, "coin", "i_coin_1"));
    fx.mCashFlyingPool.emplace_back(&token(b, tokens, "gem", "i_gem_1"));

    // Sits on the root, not on Bar: once Bar was inactive, a component on it would get no update
    // to show it again.
    TopBarVisibility& visibility = root.addComponent<TopBarVisibility>();
    visibility.views = &pScreens.views;
    visibility.bar = &bar;
    // Hidden until the first refresh finds a view with counters, so the bar does not flash over
    // another view.
    bar.setActive(false);
    return {&bar, gold.button, gem.button, gold.view, gem.view, gold.icon, gem.icon, &fx};
}

} // namespace screen_layout
