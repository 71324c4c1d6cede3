// Helpers shared by the animator tests.
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/anim/ControllerLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::anim::test {

// Records each event with the state and normalized time it fired at.
struct RecordingSink : EventSink {
    // Keeps what an animator fires, in order, so that a test can compare names, count them or look
    // at the moment of each. Point animator at the one being updated; while it is null, hits get
    // an empty state and time 0.
    struct Hit {
        std::string name;
        std::string state;
        float time = 0.0f;
    };
    const AnimatorState* animator = nullptr;
    std::vector<Hit> hits;

    void onAnimationEvent(std::string_view pName) override {
        // The name is copied, because a string_view does not own its text.
        hits.push_back({std::string(pName), animator ? animator->stateName() : "",
                        animator ? animator->normalizedTime() : 0});
    }
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Hit& h : hits)
            out.push_back(h.name);
        return out;
    }
    [[nodiscard]] int count(std::string_view pName) const {
        int n = 0;
        for (const Hit& h : hits)
            n += h.name == pName ? 1 : 0;
        return n;
    }
};

// A parse error fails the test but does not stop it, so the caller still receives the controller
// field of the failed result.
inline std::shared_ptr<const Controller> mustParse(const std::string& pJson) {
    LoadResult r = parseController(pJson, "test.json");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.controller;
}

} // namespace eng::anim::test
