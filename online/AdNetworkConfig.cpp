/*
 * Turns the JSON text of one ad tier's asset into an AdNetworkConfig. loadAdNetworkConfig fetches
 * the text and logs failures, while parseAdNetworkConfig does the parsing and hands its error text
 * back to the caller. Below them, small read helpers overwrite a field only when its key is
 * present, so the defaults in the structs survive a sparse asset.
 */
#include "online/AdNetworkConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Plain-record reading: a missing key keeps the default; a present key of the wrong type throws.
template <class T> void read(const json& pObject, const char* pKey, T& pOut) {
    auto it = pObject.find(pKey);
    // An explicit null counts as missing. A number converts to the field's type, so 2.5 read into
    // an int becomes 2, while a string there throws.
    if (it != pObject.end() && !it->is_null()) pOut = it->get<T>();
}

void read(const json& pObject, const char* pKey, OfferAdConfig& pOut) {
    auto it = pObject.find(pKey);
    // Unlike a scalar of the wrong type, an entry that is not an object is skipped without an
    // error.
    if (it == pObject.end() || !it->is_object()) return;
    read(*it, "campaignId", pOut.campaignId);
    read(*it, "offerChance", pOut.offerChance);
    read(*it, "isEnable", pOut.isEnable);
}

template <class T> void readEntry(const json& pObject, const char* pKey, T& pOut) {
    auto it = pObject.find(pKey);
    if (it == pObject.end() || !it->is_object()) return;
    const json& e = *it;
    read(e, "isEnableSdk", pOut.isEnableSdk);
    // The requires tests let one template serve records of different shapes: a field the record
    // lacks compiles to nothing.
    if constexpr (requires { pOut.appId; }) read(e, "appId", pOut.appId);
    if constexpr (requires { pOut.bannerCampaign; }) read(e, "bannerCampaign", pOut.bannerCampaign);
    if constexpr (requires { pOut.offerWallCampaign; }) read(e, "offerWallCampaign", pOut.offerWallCampaign);
    read(e, "interstitalAd", pOut.interstitalAd);
    // Overload resolution picks the reader: a plain string in TapjoyAdConfig, a nested object in
    // the other records.
    read(e, "rewardVideoAd", pOut.rewardVideoAd);
}

} // namespace

std::optional<AdNetworkConfig> parseAdNetworkConfig(std::string_view pText, std::string& pError) {
    // With exceptions switched off, malformed text yields a discarded value, so the try below only
    // has to catch type errors from the field reads.
    const json root = json::parse(pText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        pError = "not a JSON object";
        return std::nullopt;
    }
    try {
        AdNetworkConfig c;
        read(root, "adNetworkRefreshSecondsInterval", c.adNetworkRefreshSecondsInterval);
        if (auto it = root.find("admob_android"); it != root.end() && it->is_object()) {
            // An empty object still creates the entry, filled with defaults; only a missing or
            // non-object one leaves the optional empty.
            c.admob_android.emplace();
            readEntry(root, "admob_android", *c.admob_android);
        }
        readEntry(root, "fbAudience_android", c.fbAudience_android);
        readEntry(root, "videoNetwork_android", c.videoNetwork_android);
        readEntry(root, "ironsource_android", c.ironsource_android);
        readEntry(root, "tapjoy_android", c.tapjoy_android);
        readEntry(root, "admob_ios", c.admob_ios);
        readEntry(root, "fbAudience_ios", c.fbAudience_ios);
        readEntry(root, "videoNetwork_ios", c.videoNetwork_ios);
        readEntry(root, "ironsource_ios", c.ironsource_ios);
        readEntry(root, "tapjoy_ios", c.tapjoy_ios);
        return c;
    } catch (const json::exception& e) {
        pError = e.what();
        return std::nullopt;
    }
}

std::optional<AdNetworkConfig> loadAdNetworkConfig(const eng::Resources& pResources, std::string_view pPath) {
    const std::string path(pPath);
    // The resources are rooted at the content root's assets/.
    constexpr std::string_view ROOT = "assets/";
    // substr clips at the end, so a path shorter than the prefix fails the comparison instead of
    // throwing.
    if (pPath.substr(0, ROOT.size()) != ROOT) {
        eng::logError("ads: a configuration asset lies outside assets/: " + path);
        return std::nullopt;
    }
    // "assets/ads/X.json" is loaded as "ads/X.json".
    const std::optional<std::string> text = pResources.loadText(pPath.substr(ROOT.size()));
    if (!text) {
        eng::logError("ads: no configuration asset " + path);
        return std::nullopt;
    }
    std::string error;
    std::optional<AdNetworkConfig> config = parseAdNetworkConfig(*text, error);
    if (!config) eng::logError("ads: " + path + ": " + error);
    return config;
}
