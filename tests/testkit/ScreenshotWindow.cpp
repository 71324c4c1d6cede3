/*
 * Opens an SDL window, plugs it into an engine as its platform, and turns single frames into
 * images that can be saved as PNGs. attach() must run before captureFrame(), which goes through
 * the engine and renderer pointers stored there; neither is owned here.
 */
#include "tests/testkit/ScreenshotWindow.h"

#include "engine/core/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"

namespace testkit {

std::unique_ptr<ScreenshotWindow> ScreenshotWindow::open(int pWidth, int pHeight, std::string& pError) {
    eng::WindowOptions options;
    options.title = "Vantrel screenshot";
    options.width = pWidth;
    options.height = pHeight;
    // Frames are captured as fast as they draw.
    options.vsync = false;
    // Tests drive the pointer; the virtual display's own pointer sits over the window.
    options.deviceInput = false;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::open(options, pError);
    if (!window) return nullptr;
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<ScreenshotWindow> w(new ScreenshotWindow());
    w->mWindow = std::move(window);
    return w;
}

// Defined here because destroying mWindow needs the complete SdlWindow, which the header only
// forward-declares.
ScreenshotWindow::~ScreenshotWindow() = default;

bool ScreenshotWindow::attach(eng::Engine& pEngine, std::string& pError) {
    mEngine = &pEngine;
    pEngine.setPlatform(mWindow.get());
    mRenderer = &pEngine.system<eng::render::Renderer>();
    return mRenderer->start(pError);
}

void ScreenshotWindow::resize(int pWidth, int pHeight) {
    mWindow->setSize(pWidth, pHeight);
}

eng::render::Image ScreenshotWindow::captureFrame() {
    // Requested before frame() runs, so that this very frame is the one takeCapture() returns.
    mRenderer->captureNextFrame();
    mEngine->frame(1.0 / 60.0);
    return mRenderer->takeCapture();
}

std::string ScreenshotWindow::folder() {
    return VT_SCREENSHOT_DIR;
}

std::string ScreenshotWindow::save(const eng::render::Image& pImage, const std::string& pName) {
    const std::string path = folder() + "/" + pName + ".png";
    std::string error;
    // The error text stays local; callers learn of a failure only from the empty path.
    return eng::render::writePng(pImage, path, error) ? path : std::string();
}

} // namespace testkit
