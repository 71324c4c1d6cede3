// An off-screen colour + depth target: what a unit preview or a portrait is drawn into. The colour is an
// RGBA8 texture others may sample; with samples > 1 drawing goes to multisampled buffers that resolve()
// copies into the texture.
#pragma once

#include "engine/core/Rect.h"
#include "engine/render/Gl.h"
#include "engine/render/Image.h"

namespace eng::render {

class RenderTarget {
public:
    RenderTarget() = default;
    // False (nothing made) when the driver refuses the sizes or the format.
    bool create(int pWidth, int pHeight, int pSamples = 1);
    [[nodiscard]] bool valid() const { return static_cast<bool>(mFramebuffer); }
    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }
    // Binds it for drawing with a viewport over the whole target.
    void bind() const;
    // Back to the window's framebuffer (pWidth x pHeight viewport).
    static void bindScreen(int pWidth, int pHeight);
    // Clears colour (transparent when pColor.a is 0) and depth.
    void clear(Color pColor) const;
    // Copies the multisampled buffers into the texture (nothing when single-sampled).
    void resolve() const;
    [[nodiscard]] GLuint texture() const { return mTexture.get(); }
    // The texture's pixels, rows top first (resolves first).
    [[nodiscard]] Image read() const;

private:
    int mWidth = 0, mHeight = 0, mSamples = 1;
    GlFramebuffer mFramebuffer, mResolveFramebuffer;
    GlRenderbuffer mColorMs, mDepth;
    GlTexture mTexture;
};

// The bound read framebuffer's pixels (the window's back buffer after drawing), rows top first.
[[nodiscard]] Image readFramebuffer(int pWidth, int pHeight);

} // namespace eng::render
