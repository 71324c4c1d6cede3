// KFirebaseManager: the game's analytics vocabulary, one static method per game event, over the
// analytics SDK stand-in (sdk/AnalyticsSdk.h) of the current engine. The scene component starts the SDK
// (collection on, sign-up method "Google", 30 minute sessions, a dependency check whose failure is only
// logged). Events may be logged before or without the component; the game never waits for one.
// Integers are sent as decimal text. Cost: one SDK call (a file append) per event.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KFirebaseManager final : public eng::Component {
public:
    using Parameter = std::pair<std::string, std::string>;

    static void logEvent(std::string_view eName, std::string_view pName, std::string_view pValue);
    // Without parameters when pParameter is empty.
    static void logEvent(std::string_view eName, std::vector<Parameter> pParameter);

    static void on_level_played(int level);
    static void on_level_completed(int level);
    static void on_level_failed(int level);
    static void on_spin_show();
    static void on_spin_request();
    static void on_spin_rewarded();
    static void on_win_x3_show();
    static void on_win_x3_request();
    static void on_win_x3_rewarded();
    static void recruit_unit_show();
    static void recruit_unit_request();
    static void recruit_unit_rewarded();
    static void on_mythical_chest_show();
    static void on_mythical_chest_request();
    static void on_mythical_chest_rewarded();
    static void on_refresh_show();
    static void on_refresh_request();
    static void on_refresh_rewarded();
    static void on_request_rewarded_video(std::string_view source);
    // Also counts the watched video in the player data and saves it (when the data exists).
    static void on_watch_rewarded_video(std::string_view source, std::string_view network);
    static void on_completed_rewarded_video(std::string_view source, std::string_view network);
    static void on_show_interstitial_ad(std::string_view network);
    static void on_request_interstitial_ad();
    static void on_chest_open(std::string_view chestName);
    static void on_purchase_unit(std::string_view unitName);
    static void on_purchase_iap(std::string_view packageName);

protected:
    void start() override;
};
