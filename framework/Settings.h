// The game's settings, read once from JSON text (assets/settings.json): the
// cipher key tables of the stores and the outside addresses. Unknown members
// are ignored, so the file can carry settings that other modules read. A key
// table that is missing or of the wrong length is an error naming the member;
// nothing is guessed. An address that is absent or empty means offline: no
// request goes out for it.
#pragma once

#include "framework/GameEncryption.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Settings {
    static constexpr size_t PROFILE_KEY_LENGTH = 255;
    static constexpr size_t BACKUP_KEY_LENGTH = 255;
    static constexpr size_t LINK_KEY_LENGTH = 256;

    // Cipher of the player profile's store.
    std::shared_ptr<const KeyTable> profileKeyTable;
    // Cipher of the cloud backup's store.
    std::shared_ptr<const KeyTable> backupKeyTable;
    // Cipher of links; made at start-up.
    std::shared_ptr<const KeyTable> linkKeyTable;

    // The time service: a GET answered with its date and time as text.
    // Empty: the clock stays on the boot clock. http:// or https:// only.
    std::string timeServiceAddress;
    // Scheme and server of the game server, no trailing path ("http://host:port").
    std::string gameServerBase;
    // The store link of an app, "{0}" where the package name goes.
    std::string marketLinkPattern;
    // The privacy-policy page the settings view opens; only an http:// or https:// address is opened.
    std::string privacyUrl;

    // nullopt with pError set when the text is not valid settings.
    [[nodiscard]] static std::optional<Settings> parse(std::string_view pJson, std::string& pError);
    [[nodiscard]] static std::optional<Settings> loadFile(const std::string& pPath, std::string& pError);
};
