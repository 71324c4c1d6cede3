// FieldBatch: instances of one field shader (field_flat or field_sprite) gathered on the CPU and drawn
// in one instanced call over a shared unit quad. The instance array keeps its capacity, and the GL
// buffer only grows, so a warm frame allocates nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Gl.h"

#include <vector>

namespace eng::render {

class Renderer;
struct RenderView;

// Five vec4 attributes; what each holds depends on the shader (see its .vert).
struct FieldInstance {
    float centre[4];
    float extent[4];
    float color[4];
    float params[4];
    float extra[4];
};

class FieldBatch {
public:
    void clear() { mInstances.clear(); }
    [[nodiscard]] bool empty() const { return mInstances.empty(); }
    [[nodiscard]] int size() const { return static_cast<int>(mInstances.size()); }
    FieldInstance& add(Vec3 pCentre, float pShape, Color pColor);
    void reserve(int pCount) { mInstances.reserve(static_cast<size_t>(pCount)); }

    // Uploads and draws every instance with pProgram (already in use, uniforms set); counts the call.
    void draw(Renderer& pRenderer);

private:
    void ensureObjects();

    std::vector<FieldInstance> mInstances;
    GlVertexArray mVao;
    GlBuffer mCorners;
    GlBuffer mBuffer;
    size_t mBufferBytes = 0;
};

// Sets the view uniforms both field shaders share.
void setFieldViewUniforms(const GlProgram& pProgram, const RenderView& pView);

} // namespace eng::render
