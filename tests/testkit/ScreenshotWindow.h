// A real window for screenshot tests: an SDL window with its GL context on the display the test runs
// under (scripts/test runs the suite under xvfb-run), the renderer started on an engine, and PNGs written
// into the build folder's screenshots/. Open it before the harness whose engine it draws, so that it
// outlives the engine (the renderer's GL objects go with the engine, while the context is still there).
#pragma once

#include "engine/render/Image.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Engine;
class SdlWindow;
namespace render {
class Renderer;
}
} // namespace eng

namespace testkit {

class ScreenshotWindow {
public:
    // Null, with pError saying why, when no display answers or there is no GL 3.3 core context.
    [[nodiscard]] static std::unique_ptr<ScreenshotWindow> open(int pWidth, int pHeight, std::string& pError);
    ~ScreenshotWindow();

    // Makes pEngine draw into this window from its next frame on; false with pError when the renderer
    // does not start.
    bool attach(eng::Engine& pEngine, std::string& pError);
    [[nodiscard]] eng::render::Renderer& renderer() const { return *mRenderer; }
    [[nodiscard]] eng::SdlWindow& window() const { return *mWindow; }
    // Resizes the window; the next frame draws at the new size.
    void resize(int pWidth, int pHeight);
    // Runs one frame of the attached engine (1/60 s) and returns what it drew.
    [[nodiscard]] eng::render::Image captureFrame();

    // The folder screenshots go to (build/screenshots).
    [[nodiscard]] static std::string folder();
    // Writes pImage as <folder>/<pName>.png; returns the path ("" when it could not be written).
    static std::string save(const eng::render::Image& pImage, const std::string& pName);

private:
    ScreenshotWindow() = default;

    std::unique_ptr<eng::SdlWindow> mWindow;
    eng::Engine* mEngine = nullptr;
    eng::render::Renderer* mRenderer = nullptr;
};

// How many pixels of pImage pMatch(r, g, b) accepts.
inline int countPixels(const eng::render::Image& pImage, const std::function<bool(int, int, int)>& pMatch) {
    int n = 0;
    for (int y = 0; y < pImage.height; ++y)
        for (int x = 0; x < pImage.width; ++x) {
            const uint8_t* p = pImage.pixel(x, y);
            if (pMatch(p[0], p[1], p[2])) ++n;
        }
    return n;
}

// Whether (pR, pG, pB) lies within pTolerance of (pR0, pG0, pB0) on every channel.
inline bool near(int pR, int pG, int pB, int pR0, int pG0, int pB0, int pTolerance) {
    return std::abs(pR - pR0) <= pTolerance && std::abs(pG - pG0) <= pTolerance &&
           std::abs(pB - pB0) <= pTolerance;
}

} // namespace testkit
