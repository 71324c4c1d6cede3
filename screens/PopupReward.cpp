/*
 * Turns a list of prizes into granted copies with a cell each, then replays them as flying
 * currency when the popup is disabled. setReward copies, shows and grants; onDisable later reads
 * those same copies, so the caller's pointers are not needed once setReward returns.
 */
#include "screens/PopupReward.h"

#include "data/GameReward.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/Extend.h"
#include "screens/RewardFx.h"
#include "screens/RewardViewer.h"

PopupReward* PopupReward::setReward(const std::vector<GameReward*>& pRewards) {
    rewards.clear();
    Extend::freeAll(rewardViewers);
    for (const GameReward* reward : pRewards) {
        if (reward == nullptr) continue;
        std::shared_ptr<GameReward> own = copyReward(*reward);
        rewards.push_back(own);
        // A prize that gets no cell is still granted below; only its display depends on the pool.
        if (RewardViewer* cell = Extend::obtain(rewardViewers)) {
            rewardViewer = cell;
            cell->setReward(*own);
        }
        own->acquire();
    }
    return this;
}

void PopupReward::awake() {
    BasePopup::awake();
    eng::ui::Button* close = btnClose.get();
    if (close == nullptr) return;
    const eng::Ref<eng::GameObject> popup = myPopup;
    // The handler captures a handle to the popup rather than this, and destroys the popup itself
    // when the popup stack does not close it.
    close->onClick.addForever([popup] {
        if (eng::GameObject* p = popup.get())
            if (!eng::ui::Popups::current().close(*p)) eng::destroy(p);
    });
}

// Runs after the grants, as RewardFx winds its counter back from the stored balance by the prize's
// amount.
void PopupReward::onDisable() {
    RewardFx* fx = RewardFx::instance;
    if (fx == nullptr) return;
    const RewardViewer* cell = rewardViewer.get();
    eng::ui::Image* from = cell != nullptr ? cell->commonRewardIconView.get() : nullptr;
    for (const std::shared_ptr<GameReward>& reward : rewards) {
        if (!reward) continue;
        if (from != nullptr)
            fx->showRewardFx(*reward, eng::ui::rectOf(from->gameObject()));
        else
            fx->showRewardFx(*reward);
    }
}

void PopupReward::remapRefs(const eng::RefRemap& pMap) {
    BasePopup::remapRefs(pMap);
    for (eng::Ref<RewardViewer>& cell : rewardViewers)
        pMap.apply(cell);
    pMap.apply(rewardViewer);
    pMap.apply(btnClose);
}
