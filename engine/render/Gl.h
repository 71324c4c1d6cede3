// The OpenGL 3.3 core entry points (through libepoxy) and small owners of GL objects. Only engine/render
// and engine/platform include this. Every owner deletes its object on destruction; none may outlive the
// context (the Renderer owns them all and goes before the window).
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>

namespace eng::render {

// A GL name with the function that deletes it.
template <void (*Delete)(GLuint)> class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint pName) : mName(pName) {}
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& o) noexcept : mName(std::exchange(o.mName, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            mName = std::exchange(o.mName, 0);
        }
        return *this;
    }
    ~GlName() { reset(); }
    void reset() {
        if (mName != 0) Delete(mName);
        mName = 0;
    }
    [[nodiscard]] GLuint get() const { return mName; }
    explicit operator bool() const { return mName != 0; }

private:
    GLuint mName = 0;
};

namespace gldetail {
void deleteBuffer(GLuint pName);
void deleteVertexArray(GLuint pName);
void deleteTexture(GLuint pName);
void deleteFramebuffer(GLuint pName);
void deleteRenderbuffer(GLuint pName);
void deleteProgram(GLuint pName);
} // namespace gldetail

using GlBuffer = GlName<gldetail::deleteBuffer>;
using GlVertexArray = GlName<gldetail::deleteVertexArray>;
using GlTexture = GlName<gldetail::deleteTexture>;
using GlFramebuffer = GlName<gldetail::deleteFramebuffer>;
using GlRenderbuffer = GlName<gldetail::deleteRenderbuffer>;

[[nodiscard]] GlBuffer makeBuffer();
[[nodiscard]] GlVertexArray makeVertexArray();
[[nodiscard]] GlTexture makeTexture();
[[nodiscard]] GlFramebuffer makeFramebuffer();
[[nodiscard]] GlRenderbuffer makeRenderbuffer();

// A linked vertex + fragment program. Sources are GLSL 330 core without the #version line (it is
// prepended).
class GlProgram {
public:
    GlProgram() = default;
    // Empty (with pError saying which stage failed and the driver's log) when a stage does not compile
    // or the program does not link.
    [[nodiscard]] static GlProgram build(std::string_view pName, std::string_view pVertex,
                                         std::string_view pFragment, std::string& pError);
    [[nodiscard]] GLuint id() const { return mProgram.get(); }
    explicit operator bool() const { return static_cast<bool>(mProgram); }
    void use() const { glUseProgram(mProgram.get()); }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    [[nodiscard]] GLint uniform(const char* pName) const {
        return glGetUniformLocation(mProgram.get(), pName);
    }

private:
    GlName<gldetail::deleteProgram> mProgram;
};

// The first GL error since the last call, as text ("" when none); clears the queue.
[[nodiscard]] std::string glErrors();

} // namespace eng::render
