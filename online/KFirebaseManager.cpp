/*
 * Reports game events to the analytics SDK as an event name plus text parameters. The event
 * methods are static and keep no state, and each ends in the file-local send, directly or through
 * a logEvent overload. send looks up the current engine's SDK for every event, so logging does not
 * depend on start having run. Rewarded video requests made for a particular offer are reported
 * twice, once under a shared event name and once under the offer's own.
 */
#include "online/KFirebaseManager.h"

#include "data/GameData.h"
#include "data/InfoGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/AnalyticsSdk.h"

namespace {
// Without a current engine the event is dropped silently, so callers need no check of their own.
// The parameters are taken by value and moved on to the SDK.
void send(std::string_view pName, std::vector<KFirebaseManager::Parameter> pParams = {}) {
    if (!eng::Engine::hasCurrent()) return;
    AnalyticsSdk::of(eng::Engine::current()).logEvent(pName, std::move(pParams));
}
} // namespace

void KFirebaseManager::start() {
    // Settings go to the engine that owns this component, while send uses whichever engine is
    // current.
    AnalyticsSdk& sdk = AnalyticsSdk::of(gameObject().engine());
    sdk.setAnalyticsCollectionEnabled(true);
    sdk.setUserProperty("sign_up_method", "Google");
    sdk.setSessionTimeoutMinutes(30);
    // Any status other than "available" is only logged; the settings made above stay in place.
    sdk.checkAndFixDependencies([](std::string_view pStatus) {
        if (pStatus != "available")
            eng::logError("analytics: could not resolve all dependencies: " + std::string(pStatus));
    });
}

void KFirebaseManager::logEvent(std::string_view eName, std::string_view pName, std::string_view pValue) {
    // Both views are copied into strings, so the caller's text only has to last for this call.
    send(eName, {{std::string(pName), std::string(pValue)}});
}

void KFirebaseManager::logEvent(std::string_view eName, std::vector<Parameter> pParameter) {
    send(eName, std::move(pParameter));
}

void KFirebaseManager::on_level_played(int level) {
    logEvent("level_played", "level", std::to_string(level));
    // Levels up to 100 also get an event name of their own: level 37 sends level_played with
    // level=37 and then level_played_37, while level 101 sends only the first. The limit bounds
    // how many distinct names high levels can create.
    if (level <= 100) send("level_played_" + std::to_string(level));
}

void KFirebaseManager::on_level_completed(int level) {
    logEvent("level_completed", "level", std::to_string(level));
}

void KFirebaseManager::on_level_failed(int level) {
    logEvent("level_failed", "level", std::to_string(level));
}

void KFirebaseManager::on_spin_show() {
    send("spin_show");
}

void KFirebaseManager::on_spin_request() {
    // The shared request event goes first with "spin" as its source, so requests can be compared
    // across offers.
    on_request_rewarded_video("spin");
    send("spin_request");
}

void KFirebaseManager::on_spin_rewarded() {
    send("spin_rewarded");
}

void KFirebaseManager::on_win_x3_show() {
    send("win_x3_show");
}

void KFirebaseManager::on_win_x3_request() {
    on_request_rewarded_video("win_x3");
    send("win_x3_request");
}

void KFirebaseManager::on_win_x3_rewarded() {
    send("win_x3_rewarded");
}

void KFirebaseManager::recruit_unit_show() {
    send("recruit_unit_show");
}

void KFirebaseManager::recruit_unit_request() {
    on_request_rewarded_video("recruit_unit");
    send("recruit_unit_request");
}

void KFirebaseManager::recruit_unit_rewarded() {
    send("recruit_unit_rewarded");
}

void KFirebaseManager::on_mythical_chest_show() {
    send("mythical_chest_show");
}

void KFirebaseManager::on_mythical_chest_request() {
    on_request_rewarded_video("mythical_chest");
    send("mythical_chest_request");
}

void KFirebaseManager::on_mythical_chest_rewarded() {
    send("mythical_chest_rewarded");
}

void KFirebaseManager::on_refresh_show() {
    send("on_refresh_show");
}

void KFirebaseManager::on_refresh_request() {
    // Unlike the other offers' request methods, this one sends no request_rewarded_video event.
    send("on_refresh_request");
}

void KFirebaseManager::on_refresh_rewarded() {
    send("on_refresh_rewarded");
}

void KFirebaseManager::on_request_rewarded_video(std::string_view source) {
    logEvent("request_rewarded_video", "source", source);
}

void KFirebaseManager::on_watch_rewarded_video(std::string_view source, std::string_view network) {
    send("watch_rewarded_video", {{"source", std::string(source)}, {"network", std::string(network)}});
    // Counting depends on the player data alone, so a video is counted even when send dropped the
    // event for want of an engine.
    if (GameData* data = GameData::instance()) data->info().on_watch_rewarded_video();
}

void KFirebaseManager::on_completed_rewarded_video(std::string_view source, std::string_view network) {
    send("completed_rewarded_video", {{"source", std::string(source)}, {"network", std::string(network)}});
}

void KFirebaseManager::on_show_interstitial_ad(std::string_view network) {
    logEvent("show_interstitial_ad", "source", network);
}

void KFirebaseManager::on_request_interstitial_ad() {
    send("request_interstitial_ad");
}

void KFirebaseManager::on_chest_open(std::string_view chestName) {
    logEvent("chest_open", "chestName", chestName);
}

void KFirebaseManager::on_purchase_unit(std::string_view unitName) {
    logEvent("purchase_unit", "unitName", unitName);
}

void KFirebaseManager::on_purchase_iap(std::string_view packageName) {
    logEvent("purchase_iap", "package", packageName);
}
