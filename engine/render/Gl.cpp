/*
 * Creates and deletes OpenGL objects and builds shader programs from source text. Each make
 * function asks GL for one name and hands it to an owner whose type carries the matching gldetail
 * function, so the name is freed when the owner goes. GlProgram::build sends both stages through
 * compile, links them and returns the driver's log in pError on failure. All of it needs a current
 * GL context.
 */
#include "engine/render/Gl.h"

#include <cstdio>
#include <vector>

namespace eng::render {

namespace gldetail {
void deleteBuffer(GLuint pName) {
    glDeleteBuffers(1, &pName);
}
void deleteVertexArray(GLuint pName) {
    glDeleteVertexArrays(1, &pName);
}
void deleteTexture(GLuint pName) {
    glDeleteTextures(1, &pName);
}
void deleteFramebuffer(GLuint pName) {
    glDeleteFramebuffers(1, &pName);
}
void deleteRenderbuffer(GLuint pName) {
    glDeleteRenderbuffers(1, &pName);
}
void deleteProgram(GLuint pName) {
    glDeleteProgram(pName);
}
} // namespace gldetail

GlBuffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}

GlVertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}

GlTexture makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}

GlFramebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return GlFramebuffer(n);
}

GlRenderbuffer makeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return GlRenderbuffer(n);
}

namespace {

// GL counts the terminating zero in the reported length and reports 0 when there is no log; the
// buffer of at least one zeroed byte then still reads as an empty string.
std::string infoLog(GLuint pObject, bool pProgram) {
    GLint length = 0;
    if (pProgram)
        glGetProgramiv(pObject, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(pObject, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (pProgram)
        glGetProgramInfoLog(pObject, length, nullptr, text.data());
    else
        glGetShaderInfoLog(pObject, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum pStage, std::string_view pSource, std::string& pError) {
    static constexpr std::string_view VERSION = "#version 330 core\n";
    const char* parts[] = {VERSION.data(), pSource.data()};
    // Explicit lengths matter because a string_view does not promise a terminating zero.
    const GLint lengths[] = {static_cast<GLint>(VERSION.size()), static_cast<GLint>(pSource.size())};
    const GLuint shader = glCreateShader(pStage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    pError = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram GlProgram::build(std::string_view pName, std::string_view pVertex, std::string_view pFragment,
                           std::string& pError) {
    GlProgram p;
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, pVertex, log);
    if (vs == 0) {
        pError = std::string(pName) + ".vert: " + log;
        return p;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, pFragment, log);
    if (fs == 0) {
        // No owner holds the vertex shader yet, so it must be freed by hand before leaving.
        glDeleteShader(vs);
        pError = std::string(pName) + ".frag: " + log;
        return p;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it together with the program, so neither
    // outcome of the link has shaders left to clean up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        pError = std::string(pName) + ": link: " + infoLog(program, true);
        glDeleteProgram(program);
        return p;
    }
    // Ownership starts only after a good link, which is why the failed link above deletes the raw
    // name itself.
    p.mProgram = GlName<gldetail::deleteProgram>(program);
    return p;
}

std::string glErrors() {
    std::string out;
    // GL can hold several error flags and each glGetError clears one, so the loop runs until none
    // is left. Two errors read as "GL error 0x0500, GL error 0x0502".
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (!out.empty()) out += ", ";
        out += "GL error 0x" + [e] {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(e));
            return std::string(buf);
        }();
    }
    return out;
}

} // namespace eng::render
