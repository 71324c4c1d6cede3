/*
 * Copies the start-up settings into the static fields that the endpoint functions read.
 */
#include "framework/KConfig.h"

#include "framework/Settings.h"

void KConfig::configure(const Settings& pSettings) {
    setServerBase(pSettings.gameServerBase);
    setTimeServiceAddress(pSettings.timeServiceAddress);
    setLinkKeyTable(pSettings.linkKeyTable);
    setPrivacyUrl(pSettings.privacyUrl);
}

void KConfig::setServerBase(std::string pBase) {
    // Endpoint paths begin with "/", so "host//" is stored as "host".
    while (!pBase.empty() && pBase.back() == '/')
        pBase.pop_back();
    sServerBase = std::move(pBase);
}
