// Minimal bodies of the shared tab strip and flying rewards, enough for the shop to link and switch its
// pages. Removed when the widgets' own implementation is merged.
#include "engine/core/GameObject.h"
#include "screens/RewardFx.h"
#include "screens/Widgets.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

RewardFx* RewardFx::instance = nullptr;

void RewardFx::showRewardFx(const GameReward& reward, eng::Vec3 pos) {
    (void)reward;
    (void)pos;
}

void ButtonToggleState::updateState(bool pOn) {
    isOn = pOn;
}

void ButtonToggleState::remapRefs(const eng::RefRemap& pMap) {
    pMap.apply(button);
    pMap.apply(captain);
}

void TabContents::showTab(int pIdx) {
    for (int i = 0; i < static_cast<int>(contents.size()); ++i)
        if (eng::GameObject* page = contents[static_cast<size_t>(i)].get()) page->setActive(i == pIdx);
}

void TabContents::remapRefs(const eng::RefRemap& pMap) {
    for (auto& page : contents)
        pMap.apply(page);
}

void TabBars::showTab(int pIdx) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (ButtonToggleState* b = buttons[static_cast<size_t>(i)].get()) b->updateState(i == pIdx);
    if (TabContents* pages = tabContents.get()) pages->showTab(pIdx);
}

void TabBars::remapRefs(const eng::RefRemap& pMap) {
    for (auto& b : buttons)
        pMap.apply(b);
    pMap.apply(tabContents);
    pMap.apply(leftBar);
    pMap.apply(midBar);
    pMap.apply(rightBar);
}
