// AnalyticsSdk: the stand-in of the mobile analytics SDK. Every logged event is kept in memory (for
// tests) and, when the engine's preferences live in a file, appended as one JSON line
// ({"event": name, "params": {name: text, ...}} with the parameters in the order given) to
// analytics.jsonl beside that file, in the data folder. The start-up settings (collection, user
// properties, session timeout) are only recorded; the dependency check answers "available" at once.
// One per Engine (Engine::system). Cost: one short file append per event; nothing is sent anywhere.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params; // in the order sent
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSdk final : public eng::EngineSystem {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit AnalyticsSdk(eng::Engine& pEngine);
    [[nodiscard]] static AnalyticsSdk& of(eng::Engine& pEngine) { return pEngine.system<AnalyticsSdk>(); }

    void logEvent(std::string_view pName, std::vector<std::pair<std::string, std::string>> pParams = {});

    void setAnalyticsCollectionEnabled(bool pEnabled) { mCollectionEnabled = pEnabled; }
    void setUserProperty(std::string pName, std::string pValue) {
        mUserProperties[std::move(pName)] = std::move(pValue);
    }
    void setSessionTimeoutMinutes(int pMinutes) { mSessionTimeoutMinutes = pMinutes; }
    // nullopt: no user id.
    void setUserId(std::optional<std::string> pId) { mUserId = std::move(pId); }
    // Calls pDone with the dependency status ("available" here).
    void checkAndFixDependencies(const std::function<void(std::string_view)>& pDone) const;

    [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return mEvents; }
    void clearEvents() { mEvents.clear(); }
    [[nodiscard]] bool collectionEnabled() const { return mCollectionEnabled; }
    [[nodiscard]] const std::map<std::string, std::string>& userProperties() const { return mUserProperties; }
    [[nodiscard]] int sessionTimeoutMinutes() const { return mSessionTimeoutMinutes; }
    [[nodiscard]] const std::optional<std::string>& userId() const { return mUserId; }
    // Empty when the preferences are not file-backed (events stay in memory).
    [[nodiscard]] const std::filesystem::path& filePath() const { return mFile; }

    // One event as the line written to the file (without the newline).
    [[nodiscard]] static std::string toJsonLine(const AnalyticsEvent& pEvent);

private:
    std::vector<AnalyticsEvent> mEvents;
    std::filesystem::path mFile;
    std::map<std::string, std::string> mUserProperties;
    std::optional<std::string> mUserId;
    int mSessionTimeoutMinutes = 0;
    bool mCollectionEnabled = false;
};
