// The field's layers: the ground (ground pieces and home cells, lit, then the decals over them: blob
// shadows and fading splats) and the world bars (camera-facing hp bars over everything 3D). Each gathers
// its components from the FieldRegistry in prepare() and draws them in one instanced call per view (a
// draw call is the dearest part of a frame on a software rasteriser, so the decals share the ground's).
// The particle layer is in ParticleLayer.h.
#pragma once

#include "engine/render/FieldBatch.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace eng::render {

class GroundRenderer;

class GroundLayer final : public SceneLayer {
public:
    void prepare(Renderer& pRenderer) override;
    void draw(Renderer& pRenderer, const RenderView& pView) override;

private:
    void gatherDecals(Renderer& pRenderer);

    FieldBatch mBatch;
    std::vector<GroundRenderer*> mSorted;
};

class WorldBarLayer final : public SceneLayer {
public:
    void prepare(Renderer& pRenderer) override;
    void draw(Renderer& pRenderer, const RenderView& pView) override;

private:
    FieldBatch mBatch;
};

// Premultiplied blending, depth tested; pWriteDepth for opaque ground.
void setFieldDrawState(bool pDepthTest, bool pWriteDepth);
void resetFieldDrawState();

// cos and sin of the turn about the vertical that takes +z to pForward's ground direction, for the
// extent of field instances.
void groundAxes(Vec3 pForward, float& pCos, float& pSin);

} // namespace eng::render
