/*
 * Ties the option switches and the privacy link to the player's data. onEnable draws the stored
 * states on the buttons, and each switch handler toggles its option, then reads it back for the
 * redraw, so the button shows what the option group holds. Without game data these methods do
 * nothing.
 */
#include "screens/SettingView.h"

#include "data/GameData.h"
#include "data/PlayerGroups.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "framework/KConfig.h"
#include "screens/Widgets.h"

namespace {
// Points into GameData, so it is fetched anew on each use and not kept.
OptionGroup* options() {
    GameData* data = GameData::instance();
    return data != nullptr ? &data->optionGroup() : nullptr;
}

bool isWebAddress(const std::string& pUrl) {
    return pUrl.rfind("http://", 0) == 0 || pUrl.rfind("https://", 0) == 0;
}
} // namespace

void SettingView::onEnable() {
    const OptionGroup* group = options();
    if (group == nullptr) return;
    if (auto* t = btnMusic.get()) t->updateState(group->isMusicOn());
    if (auto* t = btnSound.get()) t->updateState(group->isSoundOn());
    if (auto* t = btnVibration.get()) t->updateState(group->isVibrationOn());
}

// Each switch redraws its look at once, so a press is seen without reopening the view.
void SettingView::onClickMusic() {
    OptionGroup* group = options();
    if (group == nullptr) return;
    group->toggleMusic();
    if (auto* t = btnMusic.get()) t->updateState(group->isMusicOn());
}

void SettingView::onClickSound() {
    OptionGroup* group = options();
    if (group == nullptr) return;
    group->toggleSound();
    if (auto* t = btnSound.get()) t->updateState(group->isSoundOn());
}

void SettingView::onClickVibration() {
    OptionGroup* group = options();
    if (group == nullptr) return;
    group->toggleVibration();
    if (auto* t = btnVibration.get()) t->updateState(group->isVibrationOn());
}

void SettingView::onClickTermOfUse() {
    const std::string& url = KConfig::privacyUrl();
    if (!isWebAddress(url)) {
        eng::logWarning("SettingView: no privacy address to open");
        return;
    }
    gameObject().engine().urlOpener().open(url);
}

// The base goes first so that the references held by BaseView are remapped too.
void SettingView::remapRefs(const eng::RefRemap& pMap) {
    BaseView::remapRefs(pMap);
    pMap.apply(btnMusic);
    pMap.apply(btnSound);
    pMap.apply(btnVibration);
    pMap.apply(btnDev);
}
