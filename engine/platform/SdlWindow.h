// The desktop window: SDL2 with an OpenGL 3.3 core context. Maps SDL events
// onto the engine each frame (quit, focus -> onApplicationFocus, minimise and
// restore -> onApplicationPause, mouse, keys, text) and clears the screen
// before the Render and Draw hooks, swapping after them. Only this folder and
// engine/render include SDL or GL; the rest of the game sees eng::Platform.
#pragma once

#include "engine/services/Platform.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    int samples = 4; // multisampling; 0 for none
    // False: the desktop's pointer, buttons and keys are ignored and the caller feeds Input itself
    // (a window that appears under the pointer would otherwise move it at an unknown frame).
    bool deviceInput = true;
};

class SdlWindow final : public Platform {
public:
    // DISPLAY or WAYLAND_DISPLAY is set.
    [[nodiscard]] static bool displayConfigured();
    // Null, with pError saying why, when no display server answers (SDL's offscreen and
    // dummy drivers are refused) or there is no GL 3.3 context.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const WindowOptions& pOptions, std::string& pError);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override;

    void pollEvents(Engine& pEngine) override;
    void beginRender() override;
    void endRender() override;

    static constexpr int MIN_WIDTH = 640;
    static constexpr int MIN_HEIGHT = 360;

    // Drawable pixels.
    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }
    // Resizes the window (held to the minimum size); the drawable size follows at once.
    void setSize(int pWidth, int pHeight);
    // Whether swaps wait for the display; when not, the game caps its frame rate itself.
    [[nodiscard]] bool vsync() const { return mVsync; }

private:
    SdlWindow() = default;

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    bool mMinimised = false;
    bool mVsync = false;
    bool mDeviceInput = true;
};

} // namespace eng
