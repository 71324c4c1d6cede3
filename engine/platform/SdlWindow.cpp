/*
 * Creates an SDL window with an OpenGL 3.3 core context, feeds its events to the engine and
 * presents its frames. Opening runs in a fixed order: check the environment, start SDL on a real
 * display driver, set the GL attributes, then create window and context. The drawable size in
 * pixels is kept in mWidth and mHeight, refreshed on size changes, and shared by the viewport, the
 * pointer conversion and the screen size given to the input. Destroying the object shuts SDL down
 * as a whole.
 */
#include "engine/platform/SdlWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace eng {

namespace {

// The three ranges are mapped by offset, so Key must keep its letters, digits and function keys
// contiguous and in SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Left and right
// modifiers share one key, as do both Enter keys; anything unlisted becomes Key::Unknown.
Key mapKey(SDL_Keycode pCode) {
    if (pCode >= SDLK_a && pCode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (pCode - SDLK_a));
    if (pCode >= SDLK_0 && pCode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (pCode - SDLK_0));
    if (pCode >= SDLK_F1 && pCode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (pCode - SDLK_F1));
    switch (pCode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::LeftShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::LeftCtrl;
    default:
        return Key::Unknown;
    }
}

// On false pOut is left as it was, so the caller must drop the event.
bool mapButton(Uint8 pButton, MouseButton& pOut) {
    switch (pButton) {
    case SDL_BUTTON_LEFT:
        pOut = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        pOut = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        pOut = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// A variable set to the empty string counts as unset.
bool envSet(const char* pName) {
    const char* v = std::getenv(pName);
    return v && *v;
}

// The variables that name a display, as "DISPLAY=:0" for a message.
std::string displayNames() {
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        // Unset names are skipped first, so getenv below cannot return null into the string.
        if (!envSet(name)) continue;
        if (!names.empty()) names += ", ";
        names += std::string(name) + "=" + std::getenv(name);
    }
    return names;
}

// The drivers that show a window to someone, for the variables that are set. SDL
// would fall back to its offscreen or dummy driver when no server answers, and
// run the game invisibly; it tries only these instead.
std::string realVideoDrivers() {
    // With both variables set this gives "x11,wayland", a list SDL tries from left to right.
    std::string drivers = envSet("DISPLAY") ? "x11" : "";
    if (envSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// SDL reports a null name when no video driver is running.
bool isRealVideoDriver(const char* pName) {
    if (pName == nullptr) return false;
    const std::string_view name = pName;
    return name == "x11" || name == "wayland";
}

} // namespace

bool SdlWindow::displayConfigured() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& pOptions, std::string& pError) {
    if (!displayConfigured()) {
        pError = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    // The override priority makes this list win over a driver named in the environment. It must be
    // set before SDL_Init, which picks the driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, realVideoDrivers().c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        pError = "no display found (" + displayNames() + " reaches no display server)";
        SDL_Quit();
        return nullptr;
    }
    // A successful init is not enough: the driver actually chosen is checked too, so the game
    // cannot run unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !isRealVideoDriver(driver)) {
        pError = "no display found (" + displayNames() + " reaches no display server; SDL offered its " +
                 (driver ? driver : "unknown") + " driver)";
        SDL_Quit();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // From here on the destructor owns the cleanup, so later failures return without calling
    // SDL_Quit themselves.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Multisampled first; a driver without it gets a plain window.
    for (const int samples : {pOptions.samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->mWindow = SDL_CreateWindow(pOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      pOptions.width, pOptions.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w->mWindow) continue;
        w->mContext = SDL_GL_CreateContext(w->mWindow);
        if (w->mContext) break;
        // The pixel format, multisampling included, is fixed with the window, so a retry needs a
        // new window and not just a new context.
        SDL_DestroyWindow(w->mWindow);
        w->mWindow = nullptr;
        if (samples == 0) break;
    }
    if (!w->mWindow) {
        pError = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr; // the destructor shuts SDL down
    }
    if (!w->mContext) {
        pError = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->mWindow, MIN_WIDTH, MIN_HEIGHT);
    w->mDeviceInput = pOptions.deviceInput;
    // True only if vsync was asked for and the driver accepted it; otherwise the interval is set
    // to 0 explicitly. Both calls need the context that was just made current.
    w->mVsync = pOptions.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->mVsync) SDL_GL_SetSwapInterval(0);
    if (pOptions.samples > 0) glEnable(GL_MULTISAMPLE);
    // On a high-DPI display the drawable can have more pixels than the window has units, so the
    // size is asked for and not taken from the options.
    SDL_GL_GetDrawableSize(w->mWindow, &w->mWidth, &w->mHeight);
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and SDL itself last. Both handles may be null after a
    // failed open.
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_Quit();
}

void SdlWindow::pollEvents(Engine& pEngine) {
    Input& input = pEngine.input();
    int winW = 0, winH = 0;
    SDL_GetWindowSize(mWindow, &winW, &winH);
    // Window coordinates to drawable pixels, origin bottom left.
    const float sx = winW > 0 ? static_cast<float>(mWidth) / static_cast<float>(winW) : 1.0f;
    const float sy = winH > 0 ? static_cast<float>(mHeight) / static_cast<float>(winH) : 1.0f;
    // For an 800x600 window with a 1600x1200 drawable both scales are 2, so the mouse at (100, 50)
    // from the top left becomes (200, 1100) from the bottom left.
    auto toPixels = [&](int pX, int pY) {
        return Vec2{static_cast<float>(pX) * sx, static_cast<float>(mHeight) - static_cast<float>(pY) * sy};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            pEngine.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pEngine.sendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                pEngine.sendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // mMinimised makes pause and resume come in pairs: a repeated minimise sends
                // nothing, nor does a restore, maximise or show of a window that was not
                // minimised.
                if (!mMinimised) pEngine.sendApplicationPause(true);
                mMinimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                if (mMinimised) pEngine.sendApplicationPause(false);
                mMinimised = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            // Without device input the mouse, keys and text are ignored, while quit, focus, pause
            // and size events are still handled.
            if (!mDeviceInput) break;
            input.pushPointer(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b{};
            if (!mDeviceInput || !mapButton(e.button.button, b)) break;
            // The position goes in ahead of the button, so the press or release is preceded by the
            // place where it happened.
            input.pushPointer(toPixels(e.button.x, e.button.y));
            input.pushButton(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.clicks);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key gives one press and one release; repeated
            // characters still arrive as text input.
            if (mDeviceInput && e.key.repeat == 0)
                input.pushKey(mapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (mDeviceInput) input.pushText(e.text.text);
            break;
        default:
            break;
        }
    }
    // Passed on once the queue is empty, so a resize handled in this call is already included.
    input.setScreenSize({static_cast<float>(mWidth), static_cast<float>(mHeight)});
}

void SdlWindow::beginRender() {
    glViewport(0, 0, mWidth, mHeight);
    glClearColor(0.30f, 0.55f, 0.80f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SdlWindow::setSize(int pWidth, int pHeight) {
    SDL_SetWindowSize(mWindow, pWidth, pHeight);
    // Lets SDL take in the window system's answer before the drawable size is read. Events
    // gathered here stay queued for pollEvents.
    SDL_PumpEvents();
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
}

void SdlWindow::endRender() {
    // With vsync on, the swap may wait for the display, which then paces the frames.
    SDL_GL_SwapWindow(mWindow);
}

} // namespace eng
