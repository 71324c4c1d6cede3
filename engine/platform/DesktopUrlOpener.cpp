/*
 * Hands a web address to the desktop by spawning a separate program, after a check on its form.
 * The game never waits: the spawn returns at once and a detached thread collects the child.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace eng {

bool DesktopUrlOpener::isWebAddress(const std::string& pUrl) {
    size_t rest = 0;
    if (pUrl.rfind("http://", 0) == 0)
        rest = 7;
    else if (pUrl.rfind("https://", 0) == 0)
        rest = 8;
    else
        return false;
    if (pUrl.size() == rest) return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise compare as
    // negative and be refused as control characters.
    for (const char c : pUrl) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void DesktopUrlOpener::open(const std::string& pUrl) {
    if (!isWebAddress(pUrl)) {
        logWarning("DesktopUrlOpener: not an http(s) address, not opened");
        return;
    }
    std::string program = "xdg-open";
    std::string address = pUrl;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logError("DesktopUrlOpener: cannot start xdg-open");
        return;
    }
    // waitpid blocks until the child exits.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace eng
