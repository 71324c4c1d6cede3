/*
 * Builds an off-screen framebuffer around an RGBA8 texture and reads its pixels back. With more
 * than one sample, drawing lands in a multisampled renderbuffer, and the texture shows it only
 * after resolve() has blitted it across through a second framebuffer; read() does that by itself.
 * A multisampled resolve() ends with framebuffer 0 bound, so drawing on needs bind() again.
 */
#include "engine/render/RenderTarget.h"

namespace eng::render {

// Starts from an empty target, so a repeat call replaces the old one and a refused size leaves
// valid() false.
bool RenderTarget::create(int pWidth, int pHeight, int pSamples) {
    *this = RenderTarget();
    if (pWidth <= 0 || pHeight <= 0) return false;
    mWidth = pWidth;
    mHeight = pHeight;
    mSamples = pSamples > 1 ? pSamples : 1;

    mTexture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, mTexture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pWidth, pHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has level 0 only; under GL's default mipmapping filter it would be incomplete
    // and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    mFramebuffer = makeFramebuffer();
    mDepth = makeRenderbuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer.get());
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth.get());
    if (mSamples > 1) {
        mColorMs = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, mColorMs.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_RGBA8, pWidth, pHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorMs.get());
        // The colour buffer took over the renderbuffer binding, so without this the depth storage
        // would go to it.
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth.get());
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_DEPTH24_STENCIL8, pWidth, pHeight);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.get(), 0);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pWidth, pHeight);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth.get());
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && mSamples > 1) {
        mResolveFramebuffer = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, mResolveFramebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture.get(), 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // valid() looks at mFramebuffer alone, so a half-built target must be dropped whole.
    if (!ok) *this = RenderTarget();
    return ok;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer.get());
    glViewport(0, 0, mWidth, mHeight);
}

void RenderTarget::bindScreen(int pWidth, int pHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pWidth, pHeight);
}

void RenderTarget::clear(Color pColor) const {
    bind();
    // glClear obeys the scissor box and the depth mask, so state left by an earlier pass could
    // keep old pixels or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(pColor.r, pColor.g, pColor.b, pColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTarget::resolve() const {
    if (mSamples <= 1 || !valid()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer.get());
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::read() const {
    resolve();
    Image img;
    if (!valid()) return img;
    // glReadPixels cannot read a multisampled framebuffer, hence the resolved one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mSamples > 1 ? mResolveFramebuffer.get() : mFramebuffer.get());
    img = readFramebuffer(mWidth, mHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

Image readFramebuffer(int pWidth, int pHeight) {
    Image img;
    img.width = pWidth;
    img.height = pHeight;
    // Widened before multiplying, so a large size does not overflow int.
    img.rgba.resize(static_cast<size_t>(pWidth) * static_cast<size_t>(pHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pWidth, pHeight, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL returns the bottom row first.
    img.flipRows();
    return img;
}

} // namespace eng::render
