/*
 * Fills one reward cell from a GameReward and makes owned copies of rewards. setReward first sets
 * a starting look (amount hidden, no stars, frame shown), then a switch on the reward type either
 * names a pair of currency icons or draws the booster or unit itself. A common tail after the
 * switch draws the currency case, sizes the icons and tints the rarity images. The helpers skip a
 * widget whose reference gives null, so a cell may lack some of them.
 */
#include "screens/RewardViewer.h"

#include "data/AssetCollection.h"
#include "data/BaseUnitData.h"
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/GameUtils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/UnitWidgets.h"

#include <optional>
#include <string>

namespace {

eng::Color toColor(RgbaColor pColor) {
    return {pColor.r, pColor.g, pColor.b, pColor.a};
}

void show(const eng::Ref<eng::GameObject>& pObject, bool pActive) {
    if (eng::GameObject* o = pObject.get()) o->setActive(pActive);
}

// Switches the whole object that holds the component, not just the component. A Ref to a
// GameObject picks the plain overload above.
template <class T> void show(const eng::Ref<T>& pComponent, bool pActive) {
    if (T* c = pComponent.get()) c->gameObject().setActive(pActive);
}

void sprite(const eng::Ref<eng::ui::Image>& pImage, const std::string& pSprite) {
    if (eng::ui::Image* i = pImage.get()) i->setSprite(pSprite);
}

const BaseUnitData* unitById(int pUnitId) {
    GameData* data = GameData::instance();
    return data != nullptr ? data->unitManager().find(pUnitId) : nullptr;
}

} // namespace

// The id goes in through the constructor and the rest through the setters, so a field added to
// GameReward must be added here too or the copy loses it.
std::unique_ptr<GameReward> copyReward(const GameReward& pReward) {
    auto copy = std::make_unique<GameReward>(pReward.getId());
    copy->setRewardType(pReward.rewardType())
        .setRewardId(pReward.rewardId())
        .setRewardQuantity(pReward.rewardQuantity())
        .setUnitLevel(pReward.unitLevel())
        .setIdRatio(pReward.idRatio())
        .setLevelRatio(pReward.levelRatio())
        .setChestThemeId(pReward.chestThemeId());
    return copy;
}

void RewardViewer::setReward(const GameReward& pReward) {
    show(quantityHub, false);
    if (UnitStarView* stars = unitStarView.get()) stars->setStar(0);
    show(frameHub, true);
    // Stays 1 unless a unit is found below, so gold, gems and boosters take the colours of rarity
    // 1.
    int rarity = 1;

    // Both stay null except for gold and gems; a null big skips the currency block after the
    // switch.
    const char* small = nullptr;
    const char* big = nullptr;
    switch (pReward.rewardType()) {
    case GameReward::GOLD:
    case GameReward::GOLD_LEVEL:
        small = "i_coin_1";
        big = "i_coin2";
        break;
    case GameReward::GEM:
        small = "i_gem_1";
        big = "i_gempack1";
        break;
    case GameReward::BOOSTER: {
        // The sprite number is the reward id plus 2: id 1 gives "b3".
        const std::string name = "b" + std::to_string(pReward.rewardId() + 2);
        if (commonRewardIconView) {
            show(commonRewardIconView, true);
            sprite(commonRewardIconView, name);
            show(frameHub, false);
        } else {
            sprite(bigIcon, name);
        }
        break;
    }
    // A unit is drawn in the framed look, so the common icon is hidden and bigIcon carries the
    // sprite.
    case GameReward::UNIT: {
        show(commonRewardIconView, false);
        if (const AssetCollection* assets = AssetCollection::instance())
            if (std::optional<std::string> icon =
                    assets->getUnitIcon(pReward.rewardId(), pReward.unitLevel()))
                sprite(bigIcon, *icon);
        // An id of 0 or less skips the lookup and keeps rarity 1.
        if (pReward.rewardId() > 0)
            if (const BaseUnitData* unit = unitById(pReward.rewardId())) rarity = unit->rarity;
        if (UnitStarView* stars = unitStarView.get()) stars->setStar(pReward.unitLevel());
        break;
    }
    default:
        break;
    }
    if (big != nullptr) {
        show(quantityHub, true);
        if (eng::ui::Text* t = quantityView.get())
            t->setText("x" + GameUtils::formatDollarNumber(pReward.realQuantity()));
        sprite(bigIcon, big);
        sprite(smallIcon, small);
        // A cell with the common icon shows the currency there and hides the frame; other cells
        // keep the frame with bigIcon.
        if (commonRewardIconView) {
            show(commonRewardIconView, true);
            sprite(commonRewardIconView, big);
            show(frameHub, false);
        }
    }

    // Runs after the sprites are set, because the native size is taken from the current sprite.
    if (eng::ui::Image* i = commonRewardIconView.get()) (void)i->setNativeSize();
    if (eng::ui::Image* i = bigIcon.get()) (void)i->setNativeSize();
    if (const AssetCollection* assets = AssetCollection::instance()) {
        if (eng::ui::Image* i = rarirtyFrame.get()) i->color = toColor(assets->rarityFrame(rarity));
        if (eng::ui::Image* i = rarirtyBackground.get()) i->color = toColor(assets->rarityBackground(rarity));
    }
}

// Each widget reference has its line here; a new Ref field needs one as well.
void RewardViewer::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(rarirtyFrame);
    pMap.apply(rarirtyBackground);
    pMap.apply(bigIcon);
    pMap.apply(smallIcon);
    pMap.apply(commonRewardIconView);
    pMap.apply(quantityView);
    pMap.apply(quantityHub);
    pMap.apply(frameHub);
    pMap.apply(unitStarView);
}

void SimpleRewardView::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(rarityFrame);
    pMap.apply(rarityBackground);
    pMap.apply(iconView);
    pMap.apply(levelView);
}
