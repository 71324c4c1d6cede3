// The reward list popup: grants every prize it is handed at once, one reward cell each, and when it
// closes flies the gold and gems among them to the top bar's counters.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "screens/BaseView.h"

#include <memory>
#include <vector>

class GameReward;
class RewardViewer;

namespace eng::ui {
class Button;
}

class PopupReward final : public eng::Cloneable<PopupReward, BasePopup> {
public:
    // A list pool; the first cell is the template.
    std::vector<eng::Ref<RewardViewer>> rewardViewers;
    // The last cell filled.
    eng::Ref<RewardViewer> rewardViewer;
    // Copies of the prizes granted; null entries are skipped.
    std::vector<std::shared_ptr<GameReward>> rewards;
    // Closes the popup (wired when the popup wakes).
    eng::Ref<eng::ui::Button> btnClose;

    // Shows and grants each prize in order (each grant saves the player data).
    PopupReward* setReward(const std::vector<GameReward*>& pRewards);
    void remapRefs(const eng::RefRemap& pMap) override;

protected:
    void awake() override;
    void onDisable() override;
};
