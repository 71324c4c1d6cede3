/*
 * Hides the optional parts, then shows those of a single tier and remembers them for the caller.
 * The choice relies on the tiers being in ascending order, which sortSkins provides.
 */
#include "battle/SoldierSkinController.h"

#include "engine/core/GameObject.h"

#include <algorithm>

void SoldierSkinController::remapRefs(const eng::RefRemap& pMap) {
    pMap.applyAll(allSkinParts);
    for (SkinLevel& s : skins)
        pMap.applyAll(s.showParts);
    pMap.applyAll(mVisibleParts);
}

const std::vector<eng::GameObject*>& SoldierSkinController::updateSkin(int pLevel) {
    const int lv = std::max(1, pLevel);
    mVisibleParts.clear();
    if (allSkinParts.empty()) return mVisibleParts;
    for (eng::GameObject* part : allSkinParts)
        if (part) part->setActive(false);
    // Walking backwards meets the highest tier first: with tiers 1, 5 and 10, level 7 skips 10 and
    // stops at 5.
    for (auto it = skins.rbegin(); it != skins.rend(); ++it) {
        if (it->level > lv) continue;
        for (eng::GameObject* part : it->showParts) {
            if (!part) continue;
            part->setActive(true);
            mVisibleParts.push_back(part);
        }
        break;
    }
    return mVisibleParts;
}

void SoldierSkinController::sortSkins() {
    std::stable_sort(skins.begin(), skins.end(),
                     [](const SkinLevel& a, const SkinLevel& b) { return a.level < b.level; });
}
