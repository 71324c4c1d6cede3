// A real window for screenshot tests: an SDL window with its GL context on the display the test runs
// under (scripts/test runs the suite under xvfb-run), the renderer started on an engine, and PNGs written
// into the build folder's screenshots/. Open it before the harness whose engine it draws, so that it
// outlives the engine (the renderer's GL objects go with the engine, while the context is still there).
#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Image.h"

#include <algorithm>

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

// How many pixels inside pBox pMatch(r, g, b) accepts; pBox in window pixels with the origin at the bottom
// left (a canvas rectangle at scale 1), clipped to the image.
inline int countPixelsIn(const eng::render::Image& pImage, const eng::Rect& pBox,
                         const std::function<bool(int, int, int)>& pMatch) {
    int n = 0;
    for (int y = std::max(0, pImage.height - static_cast<int>(pBox.yMax()));
         y < std::min(pImage.height, pImage.height - static_cast<int>(pBox.yMin())); ++y)
        for (int x = std::max(0, static_cast<int>(pBox.xMin()));
             x < std::min(pImage.width, static_cast<int>(pBox.xMax())); ++x) {
            const uint8_t* p = pImage.pixel(x, y);
            if (pMatch(p[0], p[1], p[2])) ++n;
        }
    return n;
}

// The pixels inside pBox within pTolerance of (pR, pG, pB).
inline int pixelsNear(const eng::render::Image& pImage, const eng::Rect& pBox, int pR, int pG, int pB,
                      int pTolerance = 40) {
    return countPixelsIn(pImage, pBox,
                         [&](int r, int g, int b) { return near(r, g, b, pR, pG, pB, pTolerance); });
}

// The pixels of the magenta look of a missing sprite.
inline int missingSpritePixels(const eng::render::Image& pImage) {
    return countPixels(
        pImage, [](int r, int g, int b) { return r > 150 && b > 150 && std::abs(r - b) < 40 && g * 6 < r; });
}

// pInner within pOuter (half a pixel of slack); two boxes sharing some area.
inline bool insideRect(const eng::Rect& pInner, const eng::Rect& pOuter) {
    constexpr float SLACK = 0.5f;
    return pInner.xMin() >= pOuter.xMin() - SLACK && pInner.xMax() <= pOuter.xMax() + SLACK &&
           pInner.yMin() >= pOuter.yMin() - SLACK && pInner.yMax() <= pOuter.yMax() + SLACK;
}
inline bool overlapRect(const eng::Rect& pA, const eng::Rect& pB) {
    return pA.xMin() < pB.xMax() && pB.xMin() < pA.xMax() && pA.yMin() < pB.yMax() && pB.yMin() < pA.yMax();
}

} // namespace testkit
