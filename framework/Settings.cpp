/*
 * Reads a JSON text into a Settings value, or fails as a whole with a message in pError. loadFile
 * checks the size, reads the file and hands its text to parse, which takes the members one at a
 * time through the helpers below. The first member that fails ends the parse, so a caller gets
 * either complete settings or none.
 */
#include "framework/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Returns null after writing pError, which is how parse learns of a failure; a table that is
// returned has exactly pLength entries.
std::shared_ptr<const KeyTable> readKeyTable(const nlohmann::json& pDoc, const char* pName, size_t pLength,
                                             std::string& pError) {
    const auto it = pDoc.find(pName);
    if (it == pDoc.end()) {
        pError = std::string("settings: key table \"") + pName + "\" is missing";
        return nullptr;
    }
    if (!it->is_array() || it->size() != pLength) {
        pError = std::string("settings: key table \"") + pName + "\" must be an array of " +
                 std::to_string(pLength) + " bytes";
        return nullptr;
    }
    auto table = std::make_shared<KeyTable>();
    table->reserve(pLength);
    for (const auto& byte : *it) {
        // The kind is tested first because get would throw on a text. A fraction such as 7.0 is
        // refused too, and an unsigned number past the int64_t range turns negative in the
        // conversion and fails the lower bound.
        if (!byte.is_number_integer() || byte.get<int64_t>() < 0 || byte.get<int64_t>() > 255) {
            pError =
                std::string("settings: key table \"") + pName + "\" holds a value that is not a byte (0-255)";
            return nullptr;
        }
        table->push_back(static_cast<uint8_t>(byte.get<int64_t>()));
    }
    return table;
}
// An absent member reads as the empty text; any other kind is an error.
bool readText(const nlohmann::json& pDoc, const char* pName, std::string& pOut, std::string& pError) {
    // A JSON null counts as absent. In both cases pOut is left as it was, so the caller passes in
    // an empty string.
    const auto it = pDoc.find(pName);
    if (it == pDoc.end() || it->is_null()) return true;
    if (!it->is_string()) {
        pError = std::string("settings: \"") + pName + "\" must be a text";
        return false;
    }
    pOut = it->get<std::string>();
    return true;
}

bool readAddress(const nlohmann::json& pDoc, const char* pName, std::string& pOut, std::string& pError) {
    if (!readText(pDoc, pName, pOut, pError)) return false;
    if (pOut.empty() || pOut.rfind("http://", 0) == 0 || pOut.rfind("https://", 0) == 0) return true;
    pError = std::string("settings: \"") + pName + "\" must be empty or begin with http:// or https://";
    return false;
}
} // namespace

std::optional<Settings> Settings::parse(std::string_view pJson, std::string& pError) {
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next check turns into an error.
    const auto doc = nlohmann::json::parse(pJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        pError = "settings: the text is not a JSON object";
        return std::nullopt;
    }
    Settings settings;
    settings.profileKeyTable = readKeyTable(doc, "profileKeyTable", PROFILE_KEY_LENGTH, pError);
    if (!settings.profileKeyTable) return std::nullopt;
    settings.backupKeyTable = readKeyTable(doc, "backupKeyTable", BACKUP_KEY_LENGTH, pError);
    if (!settings.backupKeyTable) return std::nullopt;
    settings.linkKeyTable = readKeyTable(doc, "linkKeyTable", LINK_KEY_LENGTH, pError);
    if (!settings.linkKeyTable) return std::nullopt;
    if (!readAddress(doc, "timeServiceAddress", settings.timeServiceAddress, pError)) return std::nullopt;
    if (!readAddress(doc, "gameServerBase", settings.gameServerBase, pError)) return std::nullopt;
    if (!readText(doc, "marketLinkPattern", settings.marketLinkPattern, pError)) return std::nullopt;
    if (!readText(doc, "privacyUrl", settings.privacyUrl, pError)) return std::nullopt;
    return settings;
}

std::optional<Settings> Settings::loadFile(const std::string& pPath, std::string& pError) {
    // Settings are a few kilobytes; a file past the table cap is damaged and not read.
    std::error_code ec;
    // When the size can't be read, file_size returns the largest uintmax_t and sets ec. The test
    // of ec must therefore come second, and a missing file goes on to the open below, which
    // reports it.
    if (std::filesystem::file_size(pPath, ec) > (std::uintmax_t{16} << 20) && !ec) {
        pError = "settings: " + pPath + " is larger than 16 MiB";
        return std::nullopt;
    }
    std::ifstream in(pPath, std::ios::binary);
    if (!in) {
        pError = "settings: cannot read " + pPath;
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file gives an empty text, which parse rejects as not being a JSON object.
    text << in.rdbuf();
    auto settings = parse(text.str(), pError);
    if (!settings) pError += " (" + pPath + ")";
    return settings;
}
