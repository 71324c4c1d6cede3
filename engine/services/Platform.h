// What the engine needs from a window system: events at the start of a frame
// and a frame to draw into. The SDL window (engine/platform) implements it;
// headless runs have none.
#pragma once

namespace eng {

class Engine;

class Platform {
public:
    virtual ~Platform() = default;
    // Frame phase 1: feeds input, focus, pause and quit notices to pEngine.
    virtual void pollEvents(Engine& pEngine) = 0;
    // Around the render hooks of phase 12.
    virtual void beginRender() = 0;
    virtual void endRender() = 0;
};

} // namespace eng
