// Small widgets that show a unit: UnitCardView (rarity frame and background, level-1 icon, "Lv. n"),
// UnitStarView (n stars from a list pool). Each call sets a few widgets; they read the asset collection
// and the unit catalogue and nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <vector>

class UnitCardView final : public eng::Component {
public:
    eng::Ref<eng::ui::Image> rarityFrame;
    eng::Ref<eng::ui::Image> rarityBackground;
    eng::Ref<eng::ui::Image> iconView;
    eng::Ref<eng::ui::Text> levelView;

    // An unknown unit leaves the frame, background and icon as they are.
    void setData(int pUId, int pULevel);
};

class UnitStarView final : public eng::Cloneable<UnitStarView> {
public:
    // A list pool: the first element is the star template.
    std::vector<eng::Ref<eng::ui::Image>> pool;

    // Shows pStar stars (none for 0 or less).
    void setStar(int pStar);
    void remapRefs(const eng::RefRemap& pMap) override {
        for (eng::Ref<eng::ui::Image>& star : pool)
            pMap.apply(star);
    }
};
