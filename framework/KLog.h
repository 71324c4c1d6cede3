// The game's debug log: release builds keep debug lines out of the log.
#pragma once

#include <string>

struct KLog {
    static void d(const std::string& /*pText*/) {}
};
