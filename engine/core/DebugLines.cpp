#include "engine/core/DebugLines.h"

#include <algorithm>

namespace eng {

DebugLines::DebugLines(Engine& pEngine) : mEngine(pEngine) {
    // Before the frame's update, so lines drawn by this frame's code are all still there at render.
    mHook = mEngine.addFrameHook(FrameStage::PreUpdate, [this](float) { age(); });
}

DebugLines::~DebugLines() {
    mHook.dispose();
}

void DebugLines::add(Vec3 pStart, Vec3 pEnd, Color pColor, float pSeconds) {
    mLines.push_back({pStart, pEnd, pColor, std::max(0.0f, pSeconds), mEngine.time().frameCount()});
}

void DebugLines::age() {
    const int64_t frame = mEngine.time().frameCount();
    const float dt = mEngine.time().unscaledDeltaTime();
    std::erase_if(mLines, [&](DebugLine& pLine) {
        if (pLine.addedFrame == frame) return false;
        pLine.remaining -= dt;
        return pLine.remaining <= 0;
    });
}

} // namespace eng
