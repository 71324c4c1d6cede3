// Reward cells: RewardViewer shows one prize (its icon, amount, rarity colours and stars) and is shared by
// the reward and chest popups; SimpleRewardView is a cell that shows nothing (nothing uses it). Setting a
// cell changes a few widgets; it grants nothing. copyReward makes the owned copy a popup keeps of a
// prize it was handed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

class GameReward;
class UnitStarView;

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace eng

// A prize of its own, equal in type, id, quantity, level, ratios and chest theme.
[[nodiscard]] std::unique_ptr<GameReward> copyReward(const GameReward& pReward);

class RewardViewer final : public eng::Cloneable<RewardViewer> {
public:
    eng::Ref<eng::ui::Image> rarirtyFrame;
    eng::Ref<eng::ui::Image> rarirtyBackground;
    eng::Ref<eng::ui::Image> bigIcon;
    eng::Ref<eng::ui::Image> smallIcon;
    eng::Ref<eng::ui::Image> commonRewardIconView; // optional
    eng::Ref<eng::ui::Text> quantityView;
    eng::Ref<eng::GameObject> quantityHub;
    eng::Ref<eng::GameObject> frameHub;  // optional
    eng::Ref<UnitStarView> unitStarView; // optional

    // Gold and gems show their icons and "x" amount; a booster its "b" sprite and no amount; a unit its
    // icon, rarity and stars; any other type only the colours of rarity 1.
    void setReward(const GameReward& pReward);
    void remapRefs(const eng::RefRemap& pMap) override;
};

class SimpleRewardView final : public eng::Cloneable<SimpleRewardView> {
public:
    eng::Ref<eng::ui::Image> rarityFrame;
    eng::Ref<eng::ui::Image> rarityBackground;
    eng::Ref<eng::ui::Image> iconView;
    eng::Ref<eng::ui::Text> levelView;

    void setData(const GameReward& pReward) { (void)pReward; }
    void remapRefs(const eng::RefRemap& pMap) override;
};
