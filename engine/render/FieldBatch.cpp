/*
 * Collects quads as CPU records and sends them to GL as one instanced triangle strip. A layer
 * clears the batch, adds instances and fills in their remaining fields, then binds its program and
 * view uniforms before calling draw. The GL objects are made on the first draw that has something
 * to show, so gathering needs no GL context.
 */
#include "engine/render/FieldBatch.h"

#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"

#include <cstddef>

namespace eng::render {

FieldInstance& FieldBatch::add(Vec3 pCentre, float pShape, Color pColor) {
    FieldInstance& i = mInstances.emplace_back();
    // The shape id travels in the fourth component of centre. Extent, params and extra start at
    // zero for the caller to fill, through a reference that holds only until the next add, which
    // may move the array.
    i = {{pCentre.x, pCentre.y, pCentre.z, pShape}, {}, {pColor.r, pColor.g, pColor.b, pColor.a}, {}, {}};
    return i;
}

void FieldBatch::ensureObjects() {
    if (mVao) return;
    mVao = makeVertexArray();
    mCorners = makeBuffer();
    mBuffer = makeBuffer();
    glBindVertexArray(mVao.get());
    static constexpr float CORNERS[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, mCorners.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(CORNERS), CORNERS, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer.get());
    // Attribute 0 is the quad corner and 1 to 5 are the instance's vec4s in declaration order, 16
    // bytes apart, so reordering FieldInstance changes what the shaders receive.
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(1 + a);
        glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(FieldInstance),
                              reinterpret_cast<const void*>(a * 4 * sizeof(float)));
        // Advances once per instance instead of once per vertex, so all four corners see the same
        // record.
        glVertexAttribDivisor(1 + a, 1);
    }
    glBindVertexArray(0);
}

void FieldBatch::draw(Renderer& pRenderer) {
    if (mInstances.empty()) return;
    ensureObjects();
    const size_t bytes = mInstances.size() * sizeof(FieldInstance);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer.get());
    if (bytes > mBufferBytes) {
        // Doubling leaves room to grow: 100 instances of 80 bytes need 8000, so 16000 are reserved
        // and the next reallocation comes only past 200 instances.
        mBufferBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mBufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mInstances.data());
    glBindVertexArray(mVao.get());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(mInstances.size()));
    glBindVertexArray(0);
    pRenderer.count(1, static_cast<int>(mInstances.size()));
}

void setFieldViewUniforms(const GlProgram& pProgram, const RenderView& pView) {
    glUniformMatrix4fv(pProgram.uniform("uViewProjection"), 1, GL_FALSE, pView.viewProjection.m);
    glUniform3f(pProgram.uniform("uRight"), pView.right.x, pView.right.y, pView.right.z);
    glUniform3f(pProgram.uniform("uUp"), pView.up.x, pView.up.y, pView.up.z);
    glUniform3f(pProgram.uniform("uEye"), pView.eye.x, pView.eye.y, pView.eye.z);
    glUniform1f(pProgram.uniform("uTime"), pView.time);
    const Vec3 sun = lighting::SUN_DIRECTION;
    glUniform3f(pProgram.uniform("uSunDirection"), sun.x, sun.y, sun.z);
    glUniform3f(pProgram.uniform("uSunColor"), lighting::SUN_COLOR.x, lighting::SUN_COLOR.y,
                lighting::SUN_COLOR.z);
    glUniform3f(pProgram.uniform("uSkyAmbient"), lighting::SKY_AMBIENT.x, lighting::SKY_AMBIENT.y,
                lighting::SKY_AMBIENT.z);
}

} // namespace eng::render
