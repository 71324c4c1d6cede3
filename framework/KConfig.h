// Feature constants and the game server's endpoint table. Every endpoint is
// the configured server base followed by a fixed path; with no base
// configured (the default) every endpoint is the empty text, so a fetch task
// given one refuses to send and the game stays offline. The addresses and the
// link key table are set once at start-up from the settings (configure).
#pragma once

#include "framework/GameEncryption.h"

#include <memory>
#include <string>

struct Settings;

class KConfig {
public:
    static constexpr bool SKIP_TUTORIAL = false;
    static constexpr bool ENABLE_BARRACK_COMMAND = false;
    static constexpr bool PVP_FEATURE_OPEN = true;
    static constexpr bool RELEASE = true;
    static constexpr int PVP_LEVEL_UNLOCK = 11;
    static constexpr int PVP_LEVEL_OPEN = 25;
    static constexpr int PVP_UNIT_REQUIRE = 5;

    // Takes the server base, the time service's address and the link key table.
    static void configure(const Settings& pSettings);
    // Scheme and server, without a trailing "/"; empty means offline.
    static void setServerBase(std::string pBase);
    [[nodiscard]] static const std::string& serverBase() { return sServerBase; }
    static void setTimeServiceAddress(std::string pAddress) { sTimeServiceAddress = std::move(pAddress); }
    [[nodiscard]] static const std::string& timeServiceAddress() { return sTimeServiceAddress; }
    // The privacy-policy page; empty when none is configured.
    static void setPrivacyUrl(std::string pUrl) { sPrivacyUrl = std::move(pUrl); }
    [[nodiscard]] static const std::string& privacyUrl() { return sPrivacyUrl; }
    static void setLinkKeyTable(std::shared_ptr<const KeyTable> pTable) { sLinkKeyTable = std::move(pTable); }
    [[nodiscard]] static const std::shared_ptr<const KeyTable>& linkKeyTable() { return sLinkKeyTable; }

    [[nodiscard]] static std::string API_PVP_GET_EVENT() {
        return endpoint("/vt/vt_api/api/pvp/get_event.php");
    }
    [[nodiscard]] static std::string API_PVP_GET_LEADERBOARD() {
        return endpoint("/vt/vt_api/api/pvp/get_leaderboard.php");
    }
    [[nodiscard]] static std::string API_PVP_POST_SCORE() {
        return endpoint("/vt/vt_api/api/pvp/post_score.php");
    }
    [[nodiscard]] static std::string API_PVP_CLAIM_REWARD() {
        return endpoint("/vt/vt_api/api/pvp/claim_reward.php");
    }
    [[nodiscard]] static std::string API_PVP_GET_TOPRANK() {
        return endpoint("/vt/vt_api/api/pvp/get_toprank.php");
    }
    [[nodiscard]] static std::string API_PVP_GET_LOG() { return endpoint("/vt/vt_api/api/pvp/get_log.php"); }
    [[nodiscard]] static std::string API_PVP_FIND_OPPONENT() {
        return endpoint("/vt/vt_api/api/pvp/find_opponent.php");
    }
    [[nodiscard]] static std::string API_TIME() { return endpoint("/vt/vt_api/api/time.php"); }
    [[nodiscard]] static std::string API_CREATE_ACCOUNT() {
        return endpoint("/vt/vt_api/api/user/update_account.php");
    }
    [[nodiscard]] static std::string API_UPDATE_ACCOUNT() { return endpoint("/vt/vt_api/api/update.php"); }
    [[nodiscard]] static std::string API_IAP_LOG() { return endpoint("/vt/vt_api/api/iap_log.php"); }

private:
    [[nodiscard]] static std::string endpoint(const char* pPath) {
        return sServerBase.empty() ? std::string() : sServerBase + pPath;
    }

    static inline std::string sServerBase;
    static inline std::string sTimeServiceAddress;
    static inline std::string sPrivacyUrl;
    static inline std::shared_ptr<const KeyTable> sLinkKeyTable;
};
