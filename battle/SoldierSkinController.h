// Which optional skin parts of a soldier model show at a unit level: the highest tier not above the
// level, tiers not cumulative. Parts are objects shown or hidden; nothing is drawn here.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {
class GameObject;
}

struct SkinLevel {
    int level = 1;                           // lowest unit level of this skin
    std::vector<eng::GameObject*> showParts; // shown from that level
};

class SoldierSkinController : public eng::Cloneable<SoldierSkinController> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    SoldierSkinController() = default;
    SoldierSkinController(const SoldierSkinController&) = default;
    void remapRefs(const eng::RefRemap& pMap) override;

    // Levels below 1 count as 1. Returns the parts shown (valid until the next update).
    const std::vector<eng::GameObject*>& updateSkin(int pLevel);
    // Sorts skins by level ascending (stable), as the authoring step does.
    void sortSkins();

    std::vector<eng::GameObject*> allSkinParts; // every optional part of the model
    std::vector<SkinLevel> skins;               // ascending by level
    [[nodiscard]] const std::vector<eng::GameObject*>& visibleParts() const { return mVisibleParts; }

private:
    std::vector<eng::GameObject*> mVisibleParts;
};
