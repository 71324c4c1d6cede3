// A scripted source of the rules' random draws, installed while it lives.
#pragma once

#include "data/LogicGeneral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace playertest {

// Answers the rules' draws from scripts, and records the weights it was asked about.
// A weighted pick over all-zero weights answers -1 without using the script.
class ScriptedDraws final : public LogicGeneral::DrawSource {
public:
    ScriptedDraws() { LogicGeneral::setDrawSource(this); }
    ~ScriptedDraws() override { LogicGeneral::setDrawSource(nullptr); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    std::deque<int> picks;    // index answered by each weighted pick
    std::deque<int> uniforms; // index answered by each uniform pick
    std::deque<int> ranges;   // value answered by each inclusive range
    std::vector<std::vector<int>> seenWeights;
    std::vector<std::pair<int, int>> seenRanges;

    int weightedPick(std::span<const int> pWeights) override {
        seenWeights.emplace_back(pWeights.begin(), pWeights.end());
        if (std::none_of(pWeights.begin(), pWeights.end(), [](int w) { return w > 0; })) return -1;
        if (picks.empty()) {
            ADD_FAILURE() << "unscripted weighted pick";
            return static_cast<int>(
                std::find_if(pWeights.begin(), pWeights.end(), [](int w) { return w > 0; }) -
                pWeights.begin());
        }
        const int index = picks.front();
        picks.pop_front();
        EXPECT_TRUE(index >= 0 && index < static_cast<int>(pWeights.size()) &&
                    pWeights[static_cast<size_t>(index)] > 0)
            << "scripted pick " << index << " has no weight";
        return index;
    }
    int uniformIndex(int pCount) override {
        if (uniforms.empty()) {
            ADD_FAILURE() << "unscripted uniform pick of " << pCount;
            return 0;
        }
        const int index = uniforms.front();
        uniforms.pop_front();
        EXPECT_TRUE(index >= 0 && index < pCount);
        return index;
    }
    int rangeInclusive(int pMin, int pMax) override {
        seenRanges.emplace_back(pMin, pMax);
        if (ranges.empty()) {
            ADD_FAILURE() << "unscripted range " << pMin << ".." << pMax;
            return pMin;
        }
        const int value = ranges.front();
        ranges.pop_front();
        EXPECT_TRUE(value >= pMin && value <= pMax);
        return value;
    }
    [[nodiscard]] bool used() const { return picks.empty() && uniforms.empty() && ranges.empty(); }
};

} // namespace playertest
