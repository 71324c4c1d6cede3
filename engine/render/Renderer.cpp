/*
 * Draws each frame as a stack of ordered layers: scene layers once per camera, then overlay layers
 * once over the whole window. start() checks the GL version, adds the standard layers and hooks
 * drawFrame() into the engine's draw stage; renderTo() runs the same scene layers for one camera
 * into an off-screen target. Scene layers are prepared before any view is drawn, and shader
 * programs are built when first asked for and then kept.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <chrono>

namespace eng::render {

Renderer::Renderer(Engine& pEngine) : mEngine(pEngine) {}

Renderer::~Renderer() {
    // The hook's callback captures this, so it must not outlive the renderer.
    mHook.dispose();
}

bool Renderer::start(std::string& pError) {
    if (mStarted) return true;
    // The version is encoded as major * 10 + minor, so 3.3 reads as 33.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        pError = "the renderer needs OpenGL 3.3 core (the context offers " +
                 std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                 ")";
        return false;
    }
    addStandardLayers(*this, pError);
    // Failure is told by text in pError, so the caller should pass it in empty.
    if (!pError.empty()) return false;
    mStarted = true;
    mHook = mEngine.addFrameHook(FrameStage::Draw, [this](float pDt) { drawFrame(pDt); });
    return true;
}

void Renderer::addSceneLayer(int pOrder, std::unique_ptr<SceneLayer> pLayer) {
    // Upper bound puts a new layer after those of equal order: adding 10, 20 and then another 10
    // gives first 10, second 10, 20.
    auto at = std::upper_bound(mSceneLayers.begin(), mSceneLayers.end(), pOrder,
                               [](int o, const SceneEntry& e) { return o < e.order; });
    mSceneLayers.insert(at, SceneEntry{pOrder, std::move(pLayer)});
}

void Renderer::addOverlayLayer(int pOrder, std::unique_ptr<OverlayLayer> pLayer) {
    auto at = std::upper_bound(mOverlayLayers.begin(), mOverlayLayers.end(), pOrder,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    mOverlayLayers.insert(at, OverlayEntry{pOrder, std::move(pLayer)});
}

const GlProgram* Renderer::program(std::string_view pName) {
    if (auto it = mPrograms.find(pName); it != mPrograms.end()) return &it->second;
    // Failed names are remembered, so a broken shader is logged once rather than reloaded at every
    // request.
    if (std::find(mFailedPrograms.begin(), mFailedPrograms.end(), pName) != mFailedPrograms.end())
        return nullptr;
    const std::string base = "shaders/" + std::string(pName);
    const auto vs = mEngine.resources().loadText(base + ".vert");
    const auto fs = mEngine.resources().loadText(base + ".frag");
    std::string error;
    GlProgram built;
    if (!vs || !fs)
        error = "missing " + base + (vs ? ".frag" : ".vert");
    else
        built = GlProgram::build(pName, *vs, *fs, error);
    if (!built) {
        logError("renderer: shader " + error);
        mFailedPrograms.emplace_back(pName);
        return nullptr;
    }
    return &mPrograms.emplace(std::string(pName), std::move(built)).first->second;
}

RenderView Renderer::viewOf(const Camera& pCamera, int pWidth, int pHeight) const {
    RenderView v;
    // The view points at the camera rather than copying it, so it must not outlive it.
    v.camera = &pCamera;
    const Transform& t = pCamera.transform();
    v.eye = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.width = pWidth;
    v.height = pHeight;
    v.cullingMask = pCamera.cullingMask;
    v.time = mTime;
    const float aspect = pHeight > 0 ? static_cast<float>(pWidth) / static_cast<float>(pHeight) : 1.0f;
    v.view = Mat4::view(v.eye, t.rotation());
    v.projection =
        Mat4::perspective(pCamera.fieldOfView, aspect, pCamera.nearClipPlane, pCamera.farClipPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

void Renderer::drawViews(const RenderView& pView) {
    for (auto& e : mSceneLayers)
        e.layer->draw(*this, pView);
}

void Renderer::renderTo(const Camera& pCamera, RenderTarget& pTarget, Color pClear) {
    // Does nothing before a successful start() or on a target that was not created.
    if (!mStarted || !pTarget.valid()) return;
    for (auto& e : mSceneLayers)
        e.layer->prepare(*this);
    pTarget.clear(pClear);
    drawViews(viewOf(pCamera, pTarget.width(), pTarget.height()));
    pTarget.resolve();
    // Puts back the window's framebuffer and the viewport size last seen by drawFrame().
    RenderTarget::bindScreen(mWidth, mHeight);
}

void Renderer::drawFrame(float pDt) {
    const auto begin = std::chrono::steady_clock::now();
    // The clock advances even when the window has no area and the frame is skipped; mLastStats
    // then keeps the last drawn frame's figures.
    mTime += pDt;
    mStats = {};
    const Vec2 size = mEngine.input().screenSize();
    mWidth = static_cast<int>(size.x);
    mHeight = static_cast<int>(size.y);
    if (mWidth <= 0 || mHeight <= 0) return;

    RenderTarget::bindScreen(mWidth, mHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (auto& e : mSceneLayers)
        e.layer->prepare(*this);
    mCameras.clear();
    for (Camera* c : Camera::allLive(mEngine))
        if (!c->offscreen) mCameras.push_back(c);
    // Lower depth draws first, so higher depth ends up on top; equal depths keep the order in
    // which they were listed.
    std::stable_sort(mCameras.begin(), mCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const float aspect = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    for (Camera* c : mCameras) {
        // The camera's shape follows the window, as the game's placement math expects.
        c->aspect = aspect;
        // Only depth is cleared, so each camera draws over the earlier picture without being
        // hidden by its depth values.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawViews(viewOf(*c, mWidth, mHeight));
    }
    for (auto& e : mOverlayLayers)
        e.layer->drawOverlay(*this, mWidth, mHeight);

    // A request serves one frame. The back buffer is read here, with the overlays in it, because
    // its contents are undefined after a swap.
    if (mCaptureNext) {
        mCaptureNext = false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        mCapture = readFramebuffer(mWidth, mHeight);
    }
    // Time spent on the CPU issuing the frame; the GPU may still be working through the commands.
    mStats.cpuMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    mLastStats = mStats;
}

} // namespace eng::render
