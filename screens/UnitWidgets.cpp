/*
 * Fills unit widgets from an id and level or from a star count. The card's colours and icon need
 * both the catalogue and the asset collection, while the level is written in either case.
 */
#include "screens/UnitWidgets.h"

#include "data/AssetCollection.h"
#include "data/BaseUnitData.h"
#include "data/GameData.h"
#include "framework/Extend.h"

#include <string>

namespace {
const BaseUnitData* unitById(int pUId) {
    GameData* data = GameData::isDataReady() ? GameData::instance() : nullptr;
    return data != nullptr ? data->unitManager().find(pUId) : nullptr;
}

eng::Color toColor(RgbaColor pColor) {
    return {pColor.r, pColor.g, pColor.b, pColor.a};
}
} // namespace

void UnitCardView::setData(int pUId, int pULevel) {
    const AssetCollection* assets = AssetCollection::instance();
    if (const BaseUnitData* unit = unitById(pUId); unit != nullptr && assets != nullptr) {
        if (eng::ui::Image* frame = rarityFrame.get())
            frame->color = toColor(assets->rarityFrame(unit->rarity));
        if (eng::ui::Image* back = rarityBackground.get())
            back->color = toColor(assets->rarityBackground(unit->rarity));
        // Without a level-1 icon for the unit the previous sprite stays.
        if (eng::ui::Image* icon = iconView.get())
            if (std::optional<std::string> sprite = assets->getUnitIcon(pUId, 1)) icon->setSprite(*sprite);
    }
    if (eng::ui::Text* level = levelView.get()) level->setText("Lv. " + std::to_string(pULevel));
}

void UnitStarView::setStar(int pStar) {
    // The whole pool is freed first, so the count does not add up across calls: 5 and then 3 shows
    // 3.
    Extend::freeAll(pool);
    for (int i = 0; i < pStar; ++i)
        (void)Extend::obtain(pool);
}
