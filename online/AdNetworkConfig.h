// The ad configuration asset of one mediation tier: the readiness refresh interval and one entry per
// network and platform. Only adNetworkRefreshSecondsInterval and admob_android are used; the other
// entries are carried as they are. Read from JSON as plain records (a missing key keeps its default,
// an unknown one is ignored).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Resources;
}

struct OfferAdConfig {
    std::string campaignId; // ad unit id
    int offerChance = 0;    // daily offer budget of the ad object
    bool isEnable = false;
};

struct AdNetworkConfigBase {
    bool isEnableSdk = false;
};

struct AdmobConfig : AdNetworkConfigBase {
    std::string appId;
    std::string bannerCampaign; // ad unit id
    OfferAdConfig interstitalAd;
    OfferAdConfig rewardVideoAd;
};

struct FbAudienceConfig : AdNetworkConfigBase {
    std::string bannerCampaign;
    OfferAdConfig interstitalAd;
    OfferAdConfig rewardVideoAd;
};

struct VideoNetworkConfig : AdNetworkConfigBase {
    std::string appId;
    OfferAdConfig interstitalAd;
    OfferAdConfig rewardVideoAd;
};

struct IronSourceConfig : AdNetworkConfigBase {
    std::string appId;
    OfferAdConfig interstitalAd;
    OfferAdConfig rewardVideoAd;
};

struct TapjoyAdConfig : AdNetworkConfigBase {
    std::string appId;
    std::string offerWallCampaign;
    std::string rewardVideoAd;
    OfferAdConfig interstitalAd;
};

struct AdNetworkConfig {
    // Where an asset lies when the manifest does not say (relative to the content root).
    static constexpr const char* DEFAULT_FOLDER = "assets/ads/";

    int adNetworkRefreshSecondsInterval = 0;  // seconds; 0 or less refreshes every frame
    std::optional<AdmobConfig> admob_android; // none: the entry is missing
    FbAudienceConfig fbAudience_android;
    VideoNetworkConfig videoNetwork_android;
    IronSourceConfig ironsource_android;
    TapjoyAdConfig tapjoy_android;
    AdmobConfig admob_ios;
    FbAudienceConfig fbAudience_ios;
    VideoNetworkConfig videoNetwork_ios;
    IronSourceConfig ironsource_ios;
    TapjoyAdConfig tapjoy_ios;
};

// Parses one asset's text; none (with pError set) when it is not a JSON object or a field has the
// wrong type.
[[nodiscard]] std::optional<AdNetworkConfig> parseAdNetworkConfig(std::string_view pText,
                                                                  std::string& pError);
// The asset pName (e.g. "AdNetworkConfigHigh") from the resources; none when missing or unreadable,
// with the reason logged.
[[nodiscard]] std::optional<AdNetworkConfig> loadAdNetworkConfig(const eng::Resources& pResources,
                                                                 std::string_view pName);
