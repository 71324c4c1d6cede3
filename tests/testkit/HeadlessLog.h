// Captures engine log lines for the life of the object (and keeps them off
// stderr), then restores the default sink.
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace testkit {

class HeadlessLogCapture {
public:
    HeadlessLogCapture() {
        eng::setLogSink([this](eng::LogLevel pLevel, std::string_view pText) {
            mLines.emplace_back(pLevel, std::string(pText));
        });
    }
    ~HeadlessLogCapture() { eng::setLogSink({}); }
    HeadlessLogCapture(const HeadlessLogCapture&) = delete;
    HeadlessLogCapture& operator=(const HeadlessLogCapture&) = delete;

    [[nodiscard]] const std::vector<std::pair<eng::LogLevel, std::string>>& lines() const { return mLines; }
    [[nodiscard]] int count(eng::LogLevel pLevel) const {
        int n = 0;
        for (const auto& l : mLines)
            n += l.first == pLevel;
        return n;
    }

private:
    std::vector<std::pair<eng::LogLevel, std::string>> mLines;
};

} // namespace testkit
