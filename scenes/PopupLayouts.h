// Layouts of the reward popups: the reward list, the chest popup and the shop crate popup, each a
// template under the popup layer registered by name.
#pragma once

#include "scenes/ScreenBuilder.h"

class RewardViewer;

// Registers "PopupReward", "PopupChestReward" and "PopupChestShopReward".
void buildRewardPopups(screen_layout::ScreenContext& pScreens);
// A reward cell of pSize centred at pAt; with pCommonIcon a frameless icon for currencies and boosters.
RewardViewer& buildRewardCell(screen_layout::Builder& b, eng::GameObject& pParent, const char* pName,
                              eng::Vec2 pAt, eng::Vec2 pSize, bool pCommonIcon);
