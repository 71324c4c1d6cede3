/*
 * Sends each message to the installed sink, or to stderr when the sink is empty.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
LogSink& sink() {
    // A function-local static is built on first use, so logging works during static
    // initialization.
    static LogSink s;
    return s;
}
} // namespace

void setLogSink(LogSink pSink) {
    sink() = std::move(pSink);
}

void log(LogLevel pLevel, std::string_view pText) {
    if (sink()) {
        sink()(pLevel, pText);
        return;
    }
    const char* tag = pLevel == LogLevel::Error ? "error" : pLevel == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(pText.size()), pText.data());
}

} // namespace eng
