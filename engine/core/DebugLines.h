// Debug lines: world-space segments with a colour and a time to live, held for
// a renderer to draw over the scene. One per Engine (Engine::system). A line
// is kept through the frame it was added in, then until its duration of
// unscaled time has run out (so lines age while the game is paused): a zero
// duration shows it for exactly one frame. Headless runs just hold them.
// Costs a pass over the lines each frame; not meant for thousands of lines.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

struct DebugLine {
    Vec3 start;
    Vec3 end;
    Color color;
    // Seconds left; the line goes at the start of the first later frame that uses them up.
    float remaining = 0;
    int64_t addedFrame = 0;
};

class DebugLines final : public EngineSystem {
public:
    explicit DebugLines(Engine& pEngine);
    ~DebugLines() override;
    [[nodiscard]] static DebugLines& of(Engine& pEngine) { return pEngine.system<DebugLines>(); }
    [[nodiscard]] static DebugLines& current() { return of(Engine::current()); }

    // A negative duration counts as 0.
    void add(Vec3 pStart, Vec3 pEnd, Color pColor, float pSeconds);
    void clear() { mLines.clear(); }
    // The lines to draw this frame, oldest first; valid until the next add, clear or frame.
    [[nodiscard]] std::span<const DebugLine> lines() const { return mLines; }

private:
    void age();

    Engine& mEngine;
    Disposable mHook;
    std::vector<DebugLine> mLines;
};

} // namespace eng
