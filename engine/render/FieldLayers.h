// The field's layers: the ground (ground pieces and home cells, lit, writing depth), the decals (blob
// shadows and fading splats on the ground), and the world bars (camera-facing hp bars over everything
// 3D). Each gathers its components from the FieldRegistry in prepare() and draws them in one instanced
// call per view. The particle layer is in ParticleLayer.h.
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
    FieldBatch mBatch;
    std::vector<GroundRenderer*> mSorted;
};

class DecalLayer final : public SceneLayer {
public:
    void prepare(Renderer& pRenderer) override;
    void draw(Renderer& pRenderer, const RenderView& pView) override;

private:
    FieldBatch mBatch;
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
