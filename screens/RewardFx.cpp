/*
 * Flies a burst of tokens from a reward to its currency counter and makes the counter count up as
 * they land. showRewardFx picks the counter, target and token pool by reward type, winds the
 * counter back by the amount and starts runBurst. That routine launches one token per frame, and
 * each arrival calls CurrencyView::addFx until the display meets the stored balance. The balance
 * itself is not changed here, so the reward must be granted before its effect is shown. The static
 * instance is how other code reaches the live effect.
 */
#include "screens/RewardFx.h"

#include "data/GameData.h"
#include "data/GameEvents.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "data/InfoGroup.h"
#include "data/PurchasePackData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "framework/Extend.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Sets the size of a burst, not its worth: 99 gems give 5, 100 to 250 give 10, up to 1500 give 15,
// and more give 20. Gold gives 15 whatever the amount.
int tokenBase(float pAmount, int pType) {
    if (pType == GameReward::GEM) {
        if (pAmount < 100) return 5;
        if (pAmount <= 250) return 10;
        if (pAmount <= 1500) return 15;
        return 20;
    }
    if (pType == GameReward::GOLD) return 15;
    return 5;
}

// The first hidden token after the template, else a new clone of the template beside it.
eng::GameObject* obtainToken(std::vector<eng::Ref<eng::GameObject>>& pPool) {
    eng::GameObject* const prefab = pPool.empty() ? nullptr : pPool.front().get();
    if (!prefab) {
        eng::logError("RewardFx: the token pool has no template");
        return nullptr;
    }
    // Starts at 1 so that the template itself is never flown. Being inactive is what marks a token
    // as free, so whoever finishes with one must hide it.
    for (size_t i = 1; i < pPool.size(); ++i) {
        eng::GameObject* token = pPool[i].get();
        if (token == nullptr || token->activeSelf()) continue;
        token->setActive(true);
        return token;
    }
    // The clone shares the template's parent, which runBurst relies on when it converts canvas
    // points to the token's layer.
    eng::GameObject* clone = eng::instantiate(*prefab, prefab->transform().parent());
    if (!clone) return nullptr;
    clone->setName(prefab->name() + "_" + std::to_string(pPool.size() + 1));
    pPool.emplace_back(clone);
    clone->setActive(true);
    return clone;
}

eng::Vec2 canvasOrigin(eng::GameObject& pObject) {
    const eng::Rect& r = eng::ui::rectOf(pObject).canvasRect();
    return {r.xMin(), r.yMin()};
}

// One running burst, shared by its routine and its tokens' arrivals. A burst whose counter or target
// is destroyed while it runs hides its tokens and ends.
struct Burst {
    eng::Ref<CurrencyView> view;
    // Tells a counter that was missing from the start, which is allowed, from one destroyed during
    // the burst, which ends it.
    bool hadView = false;
    eng::Ref<eng::ui::RectTransform> target;
    std::vector<eng::Ref<eng::GameObject>> tokens;
    bool stopped = false;

    // Not a plain query: the first failed check also stops the tokens' tweens and hides them. Call
    // it before using target, and again after every wait, since objects can be destroyed between
    // frames.
    bool alive(eng::ui::TweenSystem& pTweens) {
        if (stopped) return false;
        if (!target.isNull() && (!hadView || !view.isNull())) return true;
        stopped = true;
        for (const auto& ref : tokens) {
            if (eng::GameObject* token = ref.get()) {
                pTweens.killTarget(token);
                token->setActive(false);
            }
        }
        return false;
    }
};

// The event and burst are taken by value so that they live in the coroutine across its waits.
// pPool points into pFx, so both must outlive the routine.
eng::Routine runBurst(RewardFx* pFx, FlyingEvent pEvent, std::vector<eng::Ref<eng::GameObject>>* pPool,
                      std::shared_ptr<Burst> pBurst) {
    co_await eng::nextFrame();
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(pFx->gameObject().engine());
    // Example: 1000 gold with a value of 15 and a factor of 1 gives n = 15, a scatter of 55 points
    // either way, 15 tokens and q = 67. Since 15 * 67 is 1005, the shares need not add up to the
    // amount; addFx corrects that. The n > 0 test keeps the division valid.
    const float n = pEvent.value * Extend::random(0.7f, 1.3f);
    const float d = n + 40;
    const int q = n > 0 ? static_cast<int>(std::lround(pEvent.originalValue / n)) : 0;
    const int count = static_cast<int>(std::ceil(n));
    for (int i = 0; i < count; ++i) {
        if (!pBurst->alive(tweens)) co_return;
        eng::GameObject* token = obtainToken(*pPool);
        if (token == nullptr) co_return;
        pBurst->tokens.emplace_back(token);
        // Tokens are boxes anchored at their layer's bottom-left corner: canvas points less the layer's.
        eng::ui::RectTransform& box = eng::ui::rectOf(*token);
        eng::Transform& tr = token->transform();
        // A reused token may still carry tweens from its last flight, which would fight the new
        // ones.
        tweens.killTarget(token);
        const eng::Transform* layer = tr.parent();
        const eng::Vec2 origin = layer != nullptr ? canvasOrigin(layer->gameObject()) : eng::Vec2{};
        const eng::Vec2 o{Extend::random(-d, d), Extend::random(-d, d)};
        const eng::Vec2 start = pEvent.pos - origin;
        // Anchors are set first, because anchoredPosition is measured from them.
        box.setAnchors({0, 0}, {0, 0});
        box.anchoredPosition = start + o;
        tr.setLocalScale(eng::Vec3::one());
        // This pause is shared by the scale and move sequences, which keeps both in step: 0.15 s
        // out, w of waiting, 0.4 s in. Both run on unscaled time, so a stopped game clock does not
        // freeze them.
        const float w = 0.75f * Extend::random(0.25f, 1.0f);

        const float s1 = Extend::random(1.0f, 1.1f);
        const float s2 = Extend::random(0.9f, 1.0f);
        tweens.sequence(token)
            .append(tweens.scale(tr, eng::Vec3{s1, s1, 1}, 0.15f))
            .appendInterval(w)
            .append(tweens.scale(tr, eng::Vec3{s2, s2, 1}, 0.4f))
            .settings()
            .setUnscaled();
        const eng::Vec2 end = pBurst->target->canvasRect().center() - origin;
        // The token first drifts outward from start + o to start + 2o, then flies to the centre of
        // the target.
        tweens.sequence(token)
            .append(tweens.move(box, start + o * 2.0f, 0.15f).setEase(eng::ui::Ease::OutSine))
            .appendInterval(w)
            .append(tweens.move(box, end, 0.4f).setEase(eng::ui::Ease::InSine))
            .settings()
            .setUnscaled();

        const bool last = i == count - 1;
        eng::Ref<eng::GameObject> tokenRef(token);
        // Keyed to pFx rather than to the token, so killing the token's tweens does not cancel its
        // arrival. With w = 0.4 the flight ends at 0.95 s and the arrival falls between 0.85 s and
        // 0.95 s.
        tweens.sequence(pFx)
            .appendInterval(Extend::random(w + 0.45f, w + 0.55f))
            .appendCallback([pBurst, tokenRef, q, last, &tweens] {
                if (!pBurst->alive(tweens)) return;
                if (eng::GameObject* arrived = tokenRef.get()) arrived->setActive(false);
                if (CurrencyView* view = pBurst->view.get())
                    view->addFx(q, last, &pBurst->target->transform());
            })
            .settings()
            .setUnscaled();
        co_await eng::nextFrame();
    }
}

const InfoGroup* info() {
    const GameData* data = GameData::instance();
    return data != nullptr ? &data->info() : nullptr;
}

} // namespace

// The amount stays in originalValue, while value becomes the number of tokens to aim for: 200 gems
// have a base of 10, so value lies between 10 and 15.
FlyingEvent::FlyingEvent(float v, eng::Vec2 p, int t) : pos(p), type(t), originalValue(v) {
    const int s = tokenBase(v, t);
    value = static_cast<float>(Extend::random(s, s + 5));
}

// Type 1 reads gems and any other type reads gold; without player data the balance counts as 0.
int CurrencyView::storedValue() const {
    const InfoGroup* group = info();
    if (group == nullptr) return 0;
    return currencyType == 1 ? group->currentGem() : group->currentGold();
}

void CurrencyView::start() {
    updateView();
    // The callback captures this, so the subscription kept in mChange must not outlast the
    // component.
    auto redraw = [this](const GameEvent&) { updateView(); };
    Events& bus = Events::instance();
    if (currencyType == 1)
        mChange.value = bus.AddListener<EventGemChange>([redraw](const EventGemChange& e) { redraw(e); });
    else
        mChange.value = bus.AddListener<EventGoldChange>([redraw](const EventGoldChange& e) { redraw(e); });
}

void CurrencyView::updateView() {
    updateView(storedValue());
}

void CurrencyView::updateView(int value) {
    if (eng::ui::Text* text = valueView.get())
        text->setText(GameUtils::formatDollarNumber(std::max(value, 0)));
}

// Expects the amount to be in the stored balance already. With 1500 stored and 1000 just granted,
// the display drops to 500 and the tokens bring it back up.
void CurrencyView::prepareForFx(int value) {
    const int stored = storedValue();
    fxValue = stored - value;
    oldValue = stored;
    updateView(fxValue);
}

// Shows the running count but never more than the stored balance. The token flagged last can land
// before others because their pauses differ; it snaps the count to the balance, and later arrivals
// then stay there.
void CurrencyView::addFx(int value, bool end, eng::Transform* t) {
    const int stored = storedValue();
    fxValue += value;
    if (!end && fxValue <= stored) {
        updateView(fxValue);
    } else {
        fxValue = stored;
        updateView(stored);
    }
    if (t == nullptr) return;
    eng::ui::TweenSystem& tweens = eng::ui::TweenSystem::of(gameObject().engine());
    tweens.killTarget(t);
    // Reset first, so that arrivals in quick succession each pulse from normal size instead of
    // growing further.
    t->setLocalScale(eng::Vec3::one());
    tweens.sequence()
        .append(tweens.scale(*t, eng::Vec3{1.2f, 1.2f, 1}, 0.15f))
        .append(tweens.scale(*t, eng::Vec3::one(), 0.15f));
}

void CurrencyView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(valueView);
}

RewardFx* RewardFx::instance = nullptr;

void RewardFx::awake() {
    instance = this;
    // Granted packs fly their gold and gems through whichever effect is live; other hooks stay as set.
    PackGrantHooks hooks = PurchasePackData::grantHooks();
    // The hook captures nothing and looks up instance for each reward, so it does nothing while no
    // effect is live.
    hooks.showRewardFx = [](const std::vector<const GameReward*>& pRewards) {
        for (const GameReward* reward : pRewards) {
            if (RewardFx* fx = RewardFx::instance; fx != nullptr && reward != nullptr)
                fx->showRewardFx(*reward);
        }
    };
    PurchasePackData::setGrantHooks(std::move(hooks));
}

void RewardFx::onDestroy() {
    // A newer effect may have taken over the pointer, and it must not be cleared by the old one.
    if (instance == this) instance = nullptr;
}

// The start point falls back from center to this object's own rectangle, then to the canvas
// origin.
void RewardFx::showRewardFx(const GameReward& reward) {
    const eng::ui::RectTransform* from = center.get();
    if (from == nullptr) from = gameObject().getComponent<eng::ui::RectTransform>();
    if (from != nullptr)
        showRewardFx(reward, *from);
    else
        showRewardFx(reward, eng::Vec3{});
}

void RewardFx::showRewardFx(const GameReward& reward, const eng::ui::RectTransform& from) {
    const eng::Vec2 at = from.canvasRect().center();
    showRewardFx(reward, eng::Vec3{at.x, at.y, 0});
}

void RewardFx::showRewardFx(const GameReward& reward, eng::Vec3 pos) {
    const GameData* data = GameData::instance();
    // Below mission 4 nothing flies, and the counter is not wound back either.
    if (data == nullptr || data->levelToPlay() < 4) return;
    const int type = reward.rewardType();
    auto burst = std::make_shared<Burst>();
    std::vector<eng::Ref<eng::GameObject>>* pool = nullptr;
    int flyType = 0;
    if (type == GameReward::GOLD || type == GameReward::GOLD_LEVEL) {
        burst->view = goldView;
        burst->target = GoldTarget;
        pool = &mGoldFlyingPool;
        flyType = GameReward::GOLD;
    } else if (type == GameReward::GEM) {
        burst->view = gemView;
        burst->target = CashTarget;
        pool = &mCashFlyingPool;
        flyType = GameReward::GEM;
    } else {
        return;
    }
    // Checked before prepareForFx: a counter wound back with no tokens on the way would stay too
    // low.
    if (burst->target.isNull()) return;
    const int amount = reward.realQuantity();
    burst->hadView = !burst->view.isNull();
    // Wound back in this call, before the routine's first frame wait, so the counter is already
    // low when the first token appears.
    if (CurrencyView* view = burst->view.get()) view->prepareForFx(amount);
    startRoutine(runBurst(this, FlyingEvent(static_cast<float>(amount), eng::Vec2{pos.x, pos.y}, flyType),
                          pool, std::move(burst)));
}

void RewardFx::remapRefs(const eng::RefRemap& pMap) {
    pMap.applyAll(mTransformPool);
    pMap.apply(GoldTarget);
    pMap.apply(CashTarget);
    pMap.apply(PvpTarget);
    pMap.apply(center);
    pMap.apply(goldView);
    pMap.apply(gemView);
    pMap.applyAll(mGoldFlyingPool);
    pMap.applyAll(mCashFlyingPool);
    pMap.applyAll(mMedalFlyingPool);
    pMap.applyAll(mTrophyFlyingPool);
}
