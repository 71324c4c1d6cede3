// Minimal logging service: one replaceable sink, stderr by default.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink; an empty function restores the default (stderr).
void setLogSink(LogSink pSink);
void log(LogLevel pLevel, std::string_view pText);
inline void logInfo(std::string_view pText) {
    log(LogLevel::Info, pText);
}
inline void logWarning(std::string_view pText) {
    log(LogLevel::Warning, pText);
}
inline void logError(std::string_view pText) {
    log(LogLevel::Error, pText);
}

} // namespace eng
