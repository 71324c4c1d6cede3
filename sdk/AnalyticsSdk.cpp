#include "sdk/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include <fstream>

AnalyticsSdk::AnalyticsSdk(eng::Engine& pEngine) {
    if (const auto* file = dynamic_cast<const eng::FilePrefs*>(&pEngine.prefs()))
        mFile = std::filesystem::path(file->path()).parent_path() / FILE_NAME;
}

void AnalyticsSdk::logEvent(std::string_view pName,
                            std::vector<std::pair<std::string, std::string>> pParams) {
    mEvents.push_back({std::string(pName), std::move(pParams)});
    if (mFile.empty()) return;
    std::ofstream out(mFile, std::ios::app | std::ios::binary);
    if (out) out << toJsonLine(mEvents.back()) << '\n';
    // A failed append loses one analytics line; the game never waits for or retries an event.
    if (!out) eng::logWarning("analytics: cannot append to " + mFile.string());
}

void AnalyticsSdk::checkAndFixDependencies(const std::function<void(std::string_view)>& pDone) const {
    if (pDone) pDone("available");
}

std::string AnalyticsSdk::toJsonLine(const AnalyticsEvent& pEvent) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [name, value] : pEvent.params)
        params[name] = value;
    nlohmann::ordered_json line;
    line["event"] = pEvent.name;
    line["params"] = std::move(params);
    // Outside text is replaced, never thrown on, when it is not valid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
