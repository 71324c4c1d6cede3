// Names of the named UI events of navigation and the army board. The sending
// and the listening code both use these texts; delivery is the UI layer's.
#pragma once

#include <string_view>

struct VantrelGameEvents {
    static constexpr std::string_view EVENT_SHOW_TROPP_OPTION = "EVENT_SHOW_TROPP_OPTION";
    static constexpr std::string_view EVENT_HIDE_TROPP_OPTION = "EVENT_HIDE_TROPP_OPTION";
    static constexpr std::string_view EVENT_DEPLOY_TROOP = "EVENT_DEPLOY_TROOP";
    static constexpr std::string_view EVENT_RETRY_GAME = "EVENT_RETRY_GAME";
    static constexpr std::string_view EVENT_QUIT_GAME = "EVENT_QUIT_GAME";
    static constexpr std::string_view GoTo_MenuHome = "GoTo MenuHome";
    static constexpr std::string_view GoTo_MenuTroopInfo = "GoTo MenuTroopInfo";
    static constexpr std::string_view GoTo_MenuBarrack = "GoTo MenuBarrack";
    static constexpr std::string_view GoTo_GameDefeat = "GoTo GameDefeat";
    static constexpr std::string_view GoTo_GameVictory = "GoTo GameVictory";
    static constexpr std::string_view GoTo_GamePlay = "GoTo GamePlay";
    static constexpr std::string_view GoTo_MenuDeploy = "GoTo MenuDeploy";
    static constexpr std::string_view GoTo_MenuRecruitCamp = "GoTo MenuRecruitCamp";
    static constexpr std::string_view GoTo_MenuShop = "GoTo MenuShop";
    static constexpr std::string_view GoTo_MenuArena = "GoTo MenuArena";
};
