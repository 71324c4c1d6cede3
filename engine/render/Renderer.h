// Renderer: draws the open scenes into the window once a frame, in the engine's Draw stage (after the
// Render hooks, which lay the UI out): every on-screen camera in depth order (lowest first), each through
// the 3D layers in their order, then the overlay layers (the UI canvases). One per Engine, made only by
// windowed runs (main, the screenshot harness): headless runs never create it and draw nothing.
// Layers are the renderer's drawers (ground, models, shadows, effects, the UI); they keep their own lists
// of what to draw, filled by their components as those are enabled, and are made at start().
// Shaders live in assets/shaders/<name>.vert and .frag; program() builds each on first use.
// Cost: a warm frame allocates nothing here; stats() counts the frame's draw calls.
#pragma once

#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/Rect.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"
#include "engine/render/Mat4.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
}

namespace eng::render {

class RenderTarget;
class Renderer;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;      // instances and quads drawn
    double cpuMillis = 0;   // CPU time of the Draw stage (building and submitting)
    double buildMillis = 0; // of which the layers' gathering, posing and uploads (before any draw call)
};

// One camera's look at the world, as the 3D layers draw it.
struct RenderView {
    const Camera* camera = nullptr;
    Mat4 view, projection, viewProjection;
    Vec3 eye, forward, right, up; // world
    int width = 0, height = 0;    // pixels drawn into
    int cullingMask = -1;         // object layers the camera sees (1 << layer)
    float time = 0;               // unscaled seconds since the renderer started
};

class SceneLayer {
public:
    virtual ~SceneLayer() = default;
    // Once a frame before any view (gather, sort, upload).
    virtual void prepare(Renderer& pRenderer) { (void)pRenderer; }
    virtual void draw(Renderer& pRenderer, const RenderView& pView) = 0;
};

// A part of a texture.
struct TextureRegion {
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // GL texture coordinates (v up)
};

// Pictures one layer makes and another shows (troop portraits for the UI's "unit:<id>" icons).
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture named pName, or false when this source has none by that name.
    virtual bool picture(std::string_view pName, TextureRegion& pOut) = 0;
};

class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    // pWidth x pHeight pixels of the window, origin bottom left.
    virtual void drawOverlay(Renderer& pRenderer, int pWidth, int pHeight) = 0;
};

// Where a layer draws among the others (lower first).
namespace order {
constexpr int GROUND = 0;
constexpr int DECALS = 50;
constexpr int OPAQUE = 100;
constexpr int SHADOWS = 150;
constexpr int TRANSPARENT = 200;
constexpr int WORLD_UI = 300;
constexpr int UI = 1000;
} // namespace order

class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& pEngine);
    ~Renderer() override;
    [[nodiscard]] static Renderer* find(Engine& pEngine) { return pEngine.findSystem<Renderer>(); }

    // Needs a current GL 3.3 core context. Makes the standard layers and starts drawing each frame;
    // false with pError when the context lacks what the renderer needs or a layer cannot start.
    bool start(std::string& pError);
    [[nodiscard]] bool started() const { return mStarted; }

    void addSceneLayer(int pOrder, std::unique_ptr<SceneLayer> pLayer);
    void addOverlayLayer(int pOrder, std::unique_ptr<OverlayLayer> pLayer);
    // The first layer of type T, or null.
    template <class T> [[nodiscard]] T* layer() const {
        for (const auto& e : mSceneLayers)
            if (auto* t = dynamic_cast<T*>(e.layer.get())) return t;
        for (const auto& e : mOverlayLayers)
            if (auto* t = dynamic_cast<T*>(e.layer.get())) return t;
        return nullptr;
    }

    // Borrowed; the source must outlive the renderer or be removed first.
    void addPictureSource(PictureSource* pSource) { mPictureSources.push_back(pSource); }
    void removePictureSource(PictureSource* pSource) { std::erase(mPictureSources, pSource); }
    // The first source's picture named pName; false when none has it.
    bool picture(std::string_view pName, TextureRegion& pOut) const {
        for (PictureSource* s : mPictureSources)
            if (s->picture(pName, pOut)) return true;
        return false;
    }

    // The program of assets/shaders/<pName>.vert/.frag, built on first use; null (logged once) when the
    // files are missing or do not build.
    [[nodiscard]] const GlProgram* program(std::string_view pName);

    // The sky behind everything.
    Color clearColor{0.56f, 0.80f, 0.95f, 1};
    [[nodiscard]] Engine& engine() const { return mEngine; }
    // The window's drawable size in pixels this frame.
    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }
    // Unscaled seconds since start().
    [[nodiscard]] float time() const { return mTime; }
    // The last frame's counts; layers add to the frame's through count().
    [[nodiscard]] const RenderStats& stats() const { return mLastStats; }
    void count(int pDrawCalls, int pInstances = 0) {
        mStats.drawCalls += pDrawCalls;
        mStats.instances += pInstances;
    }

    // The view of pCamera over a pWidth x pHeight target.
    [[nodiscard]] RenderView viewOf(const Camera& pCamera, int pWidth, int pHeight) const;
    // Draws the 3D layers as pCamera sees them into pTarget, cleared to pClear first (alpha 0: a
    // transparent background). Usable from start() on, inside or outside a frame.
    void renderTo(const Camera& pCamera, RenderTarget& pTarget, Color pClear);

    // The window's pixels at the end of the next frame's drawing (before the swap) are kept for takeCapture.
    void captureNextFrame() { mCaptureNext = true; }
    // The kept picture (empty when none was taken); hands it over.
    [[nodiscard]] Image takeCapture() { return std::move(mCapture); }

private:
    struct SceneEntry {
        int order;
        std::unique_ptr<SceneLayer> layer;
    };
    struct OverlayEntry {
        int order;
        std::unique_ptr<OverlayLayer> layer;
    };

    void drawFrame(float pDt);
    void drawViews(const RenderView& pView);

    Engine& mEngine;
    std::vector<SceneEntry> mSceneLayers;
    std::vector<OverlayEntry> mOverlayLayers;
    std::map<std::string, GlProgram, std::less<>> mPrograms;
    std::vector<std::string> mFailedPrograms;
    std::vector<Camera*> mCameras; // kept with its capacity
    std::vector<PictureSource*> mPictureSources;
    RenderStats mStats, mLastStats;
    Image mCapture;
    Disposable mHook;
    int mWidth = 0, mHeight = 0;
    float mTime = 0;
    bool mStarted = false;
    bool mCaptureNext = false;
};

// Makes the standard layers (Layers.cpp: one line per layer).
void addStandardLayers(Renderer& pRenderer, std::string& pError);

} // namespace eng::render
