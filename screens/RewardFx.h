// Flying rewards: after gold or gems were credited, a burst of tokens flies from a point of the screen to
// the matching counter of the top bar, which first steps back to the old balance and counts up as the
// tokens arrive. FlyingEvent describes one burst, RewardFx runs the bursts (in unscaled time, so they
// play while the game is paused), CurrencyView is one counter. Only the display changes here: the
// balance was credited before the burst starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/Events.h"
#include "screens/NotCopied.h"

#include <vector>

class GameReward;

namespace eng {
class GameObject;
class Transform;
namespace ui {
class RectTransform;
class Text;
} // namespace ui
} // namespace eng

class FlyingEvent {
public:
    // The number of tokens, drawn from the amount and type.
    float value = 0;
    // The start, in canvas units (origin bottom left, as a box's canvasRect).
    eng::Vec2 pos{};
    int type = 0; // GameReward::T
    // The currency the burst carries.
    float originalValue = 0;

    FlyingEvent(float v, eng::Vec2 p, int t);
};

class CurrencyView final : public eng::Cloneable<CurrencyView> {
public:
    eng::Ref<eng::ui::Text> valueView;
    // 1: gems; anything else: gold.
    int currencyType = 0;
    int fxValue = 0;
    int oldValue = 0;

    // The player's stored gems or gold.
    [[nodiscard]] int storedValue() const;
    void prepareForFx(int value);
    // One token arrived: counts on, capped at the stored balance (exactly on it with the last token),
    // and pulses the icon t.
    void addFx(int value, bool end, eng::Transform* t);
    void updateView();
    void updateView(int value);
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void start() override;

private:
    NotCopied<EventSubscription> mChange;
};

class RewardFx final : public eng::Cloneable<RewardFx> {
public:
    // Set when the component wakes; cleared when it is destroyed.
    static RewardFx* instance;

    std::vector<eng::Ref<eng::ui::RectTransform>> mTransformPool;
    eng::Ref<eng::ui::RectTransform> GoldTarget;
    eng::Ref<eng::ui::RectTransform> CashTarget;
    eng::Ref<eng::ui::RectTransform> PvpTarget;
    eng::Ref<eng::ui::RectTransform> center;
    eng::Ref<CurrencyView> goldView;
    eng::Ref<CurrencyView> gemView;
    // Token pools; element 0 is the template.
    std::vector<eng::Ref<eng::GameObject>> mGoldFlyingPool;
    std::vector<eng::Ref<eng::GameObject>> mCashFlyingPool;
    std::vector<eng::Ref<eng::GameObject>> mMedalFlyingPool;
    std::vector<eng::Ref<eng::GameObject>> mTrophyFlyingPool;

    // From the centre of center's box.
    void showRewardFx(const GameReward& reward);
    // Starts a burst of gold (also mission gold) or gems from pos (canvas units, as a box's
    // canvasRect().center()); nothing for other rewards or below level 4.
    void showRewardFx(const GameReward& reward, eng::Vec3 pos);
    // From the centre of from's box (laid out, as a shown widget's box is).
    void showRewardFx(const GameReward& reward, const eng::ui::RectTransform& from);
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void awake() override;
    void onDestroy() override;
};
