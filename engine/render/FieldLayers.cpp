/*
 * Turns registered field components into instance records and draws them with blending. The ground
 * layer fills one batch in a fixed order, ground pieces by their order, then cells, then decals,
 * and that order is also the blending order within the single draw call. The bar layer does the
 * same with its own batch, but without depth testing. Both draws set the shared GL state through
 * setFieldDrawState and put it back afterwards, and prepare must run first because draw only reads
 * the batch.
 */
#include "engine/render/FieldLayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Decal.h"
#include "engine/render/FieldRegistry.h"
#include "engine/render/Ground.h"
#include "engine/render/WorldBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::render {

namespace {

// Lifts over the ground plane so that flat pieces never fight for depth.
constexpr float GROUND_ORDER_LIFT = 0.003f;
// Ground pieces are lifted by at most 5 * 0.003 = 0.015, so at equal object height cells stay
// above every piece of ground. Raising the order limit or its step can break this.
constexpr float CELL_LIFT = 0.02f;
constexpr float DECAL_LIFT = 0.03f;

// These values reach the shader as floats in centre[3], so they have to agree with the numbers
// field_flat tests for.
enum FlatShape { GROUND = 0, CELL_OPEN = 1, CELL_LOCKED = 2, CELL_MARKER = 3, SHADOW = 4, SPLAT = 5 };
constexpr float BAR_SHAPE = 3;

Color markerColor(CellLook pLook) {
    switch (pLook) {
    case CellLook::Move:
        return {1.0f, 1.0f, 1.0f, 1};
    case CellLook::Swap:
        return {0.239f, 0.647f, 0.961f, 1}; // #3DA5F5
    case CellLook::Merge:
        return {1.0f, 0.788f, 0.157f, 1}; // #FFC928
    case CellLook::Deploy:
        return {0.66f, 1.0f, 0.36f, 1}; // a light green that stands out on the grass
    case CellLook::Open:
    // These two looks have shapes of their own and take the white below as a neutral colour.
    case CellLook::Locked:
        break;
    }
    return {1, 1, 1, 1};
}

// Hashes the object's address to a number from 0 to 1. The low four bits are dropped first because
// alignment leaves them mostly alike. A decal keeps its seed from frame to frame as long as it
// stays at the same address.
float seedOf(const void* pObject) {
    auto h = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pObject) >> 4);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

} // namespace

// The height of pForward is ignored. Forward +z gives cos 1, sin 0, and forward +x gives cos 0,
// sin -1.
void groundAxes(Vec3 pForward, float& pCos, float& pSin) {
    const float len = std::sqrt(pForward.x * pForward.x + pForward.z * pForward.z);
    // A forward pointing straight up or down has no ground direction; dividing by its length would
    // give NaN or noise, so no turn is used.
    if (len < 1e-6f) {
        pCos = 1;
        pSin = 0;
        return;
    }
    pCos = pForward.z / len;
    pSin = -pForward.x / len;
}

void setFieldDrawState(bool pDepthTest, bool pWriteDepth) {
    if (pDepthTest) {
        glEnable(GL_DEPTH_TEST);
        // LEQUAL lets a later piece at exactly the same depth still draw over an earlier one.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(pWriteDepth ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is ONE, so the shader's output colour must already be multiplied by its
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void resetFieldDrawState() {
    // Depth writes have to come back on: glClear obeys the depth mask, so a mask left off would
    // keep the next frame's depth from being cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GroundLayer::prepare(Renderer& pRenderer) {
    // Cleared before the registry is looked up, so that without one draw finds an empty batch
    // instead of the previous frame's pieces.
    mBatch.clear();
    FieldRegistry* registry = pRenderer.engine().findSystem<FieldRegistry>();
    if (!registry) return;
    // Sorting a copy leaves the registry's join order alone, which decides between pieces of equal
    // order.
    mSorted.assign(registry->grounds.begin(), registry->grounds.end());
    // A stable insertion sort: few pieces, and std::stable_sort would allocate its buffer every frame.
    for (size_t i = 1; i < mSorted.size(); ++i)
        for (size_t j = i; j > 0 && mSorted[j]->order < mSorted[j - 1]->order; --j)
            std::swap(mSorted[j], mSorted[j - 1]);
    for (const GroundRenderer* g : mSorted) {
        const Transform& t = g->transform();
        Vec3 at = t.position();
        at.y += GROUND_ORDER_LIFT * static_cast<float>(std::clamp(g->order, 0, 5));
        FieldInstance& i = mBatch.add(at, GROUND, g->color);
        const Vec3 scale = t.lossyScale();
        float c = 1, s = 0;
        groundAxes(t.forward(), c, s);
        i.extent[0] = g->size.x * 0.5f * scale.x;
        i.extent[1] = g->size.y * 0.5f * scale.z;
        i.extent[2] = c;
        i.extent[3] = s;
        i.params[0] = g->checkerOrigin.x;
        i.params[1] = g->checkerOrigin.y;
        i.params[2] = g->checkerSize;
        i.params[3] = g->checkerLightness;
        i.extra[0] = g->checkerCells.x;
        i.extra[1] = g->checkerCells.y;
    }
    for (const FieldCell* cell : registry->cells) {
        const Transform& t = cell->transform();
        Vec3 at = t.position();
        at.y += CELL_LIFT;
        const CellLook look = cell->look();
        const float shape = look == CellLook::Open     ? CELL_OPEN
                            : look == CellLook::Locked ? CELL_LOCKED
                                                       : CELL_MARKER;
        FieldInstance& i = mBatch.add(at, shape, markerColor(look));
        float c = 1, s = 0;
        groundAxes(t.forward(), c, s);
        i.extent[0] = i.extent[1] = cell->size * 0.5f;
        i.extent[2] = c;
        i.extent[3] = s;
    }
    gatherDecals(pRenderer);
}

void GroundLayer::draw(Renderer& pRenderer, const RenderView& pView) {
    if (mBatch.empty()) return;
    const GlProgram* program = pRenderer.program("field_flat");
    if (!program) return;
    program->use();
    setFieldViewUniforms(*program, pView);
    // The decals write depth too: they lie just over the ground, below anything standing on it.
    setFieldDrawState(true, true);
    mBatch.draw(pRenderer);
    resetFieldDrawState();
}

void GroundLayer::gatherDecals(Renderer& pRenderer) {
    // Not checked here because prepare, the only caller, has already returned when there is no
    // registry.
    FieldRegistry* registry = pRenderer.engine().findSystem<FieldRegistry>();
    const float time = pRenderer.time();
    for (Decal* d : registry->decals) {
        const float opacity = d->opacityAt(time);
        // A faded decal costs no instance but stays registered, so splat or restartFade can show
        // it again.
        if (opacity <= 0) continue;
        const Transform& t = d->transform();
        Vec3 at = t.position();
        // Set, not added: unlike ground and cells, a decal ignores its object's height, so a
        // shadow stays down when its figure rises.
        at.y = DECAL_LIFT;
        Color color = d->color;
        color.a *= opacity;
        FieldInstance& i = mBatch.add(at, d->shape == DecalShape::Shadow ? SHADOW : SPLAT, color);
        const Vec3 scale = t.lossyScale();
        float c = 1, s = 0;
        groundAxes(t.forward(), c, s);
        i.extent[0] = d->size.x * 0.5f * scale.x;
        i.extent[1] = d->size.y * 0.5f * scale.z;
        i.extent[2] = c;
        i.extent[3] = s;
        i.params[0] = seedOf(d);
    }
}

void WorldBarLayer::prepare(Renderer& pRenderer) {
    mBatch.clear();
    FieldRegistry* registry = pRenderer.engine().findSystem<FieldRegistry>();
    if (!registry) return;
    for (const WorldBar* bar : registry->bars) {
        const float ratio = bar->ratio();
        // An empty bar is left out altogether, background included.
        if (ratio <= 0) continue;
        FieldInstance& i = mBatch.add(bar->transform().position(), BAR_SHAPE, bar->fill);
        i.extent[0] = bar->size.x * 0.5f;
        i.extent[1] = bar->size.y * 0.5f;
        i.params[0] = ratio;
    }
}

void WorldBarLayer::draw(Renderer& pRenderer, const RenderView& pView) {
    if (mBatch.empty()) return;
    const GlProgram* program = pRenderer.program("field_sprite");
    if (!program) return;
    program->use();
    setFieldViewUniforms(*program, pView);
    // With the depth test off, bars are never hidden by the scene, and they overlap each other in
    // registry order.
    setFieldDrawState(false, false);
    mBatch.draw(pRenderer);
    resetFieldDrawState();
}

} // namespace eng::render
