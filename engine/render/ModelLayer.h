// ModelLayer: draws every live ModelRenderer (ModelRenderer.h) with the models of assets/models, listed
// in assets/models/index.json ({"models": [names], "portraits": [names]}), read and built into meshes
// at start(); a description that does not parse stops the start with its file and field.
// Drawing is instanced: one mesh per model whose vertices carry their joint and optional group, and per
// figure 15 joint matrices, the tint, the flash, the fade and the visible-group mask in a texture buffer;
// each view costs one glDrawElementsInstanced per kind of model on screen, whatever the number of figures.
// Figures are culled by the camera's cullingMask (their object's layer) and a bounding-sphere test.
// Portraits: every model named under "portraits" is drawn once at start (blue tint, a 3/4 view) into one
// atlas served as the picture "unit:<name>"; renderPreview draws one model into a caller's target.
#pragma once

#include "engine/render/ModelDescription.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

class ModelRenderer;

class ModelLayer final : public SceneLayer, public PictureSource {
public:
    explicit ModelLayer(Renderer& pRenderer);
    ~ModelLayer() override;
    // Reads, builds and uploads the models and renders the portraits; false with pError on a bad
    // description or a missing shader.
    bool start(std::string& pError);

    void prepare(Renderer& pRenderer) override;
    void draw(Renderer& pRenderer, const RenderView& pView) override;
    bool picture(std::string_view pName, TextureRegion& pOut) override;

    // The index of model pName, or -1 when none was loaded by that name.
    [[nodiscard]] int kindOf(std::string_view pName) const;
    [[nodiscard]] const ModelDescription* description(std::string_view pName) const;
    // Draws model pName alone, in its rest pose, into pTarget cleared transparent: a 3/4 view turned by
    // pYawDegrees that frames the whole model. False when there is no such model or the target is invalid.
    bool renderPreview(RenderTarget& pTarget, std::string_view pName, Color pTint, int pLevel = 1,
                       float pYawDegrees = 0);
    [[nodiscard]] const RenderTarget& portraitAtlas() const { return mAtlas; }
    // Where pFigure's attach point pPoint was in the world as last posed (muzzle flashes, held props);
    // false when the figure was not posed in the last frame or its model lacks the point.
    bool attachPoint(const ModelRenderer& pFigure, Attach pPoint, Vec3& pWorld) const;

private:
    struct Kind {
        std::string name;
        ModelDescription description;
        GlVertexArray vao;
        GlBuffer vertices, indices;
        GLsizei indexCount = 0;
        Vec3 center{};
        float radius = 0;
        std::vector<ModelRenderer*> figures; // gathered this frame, kept with its capacity
    };
    struct Figure {
        Vec3 center{};
        float radius = 0;
        int layerBit = 0;
    };
    // A texture buffer of per-figure data and the per-view list of figures drawn.
    struct InstanceStore {
        GlBuffer data;
        GlTexture texture;
        GlBuffer visible;
        size_t dataCapacity = 0, visibleCapacity = 0;
    };

    bool loadKind(const std::string& pName, std::string& pError);
    void makeStore(InstanceStore& pStore);
    // Appends one figure's texels to mData: joints from pJoints, tint, flash, opacity, mask.
    void writeFigure(const Mat4* pJoints, Color pTint, float pFlash, float pOpacity, uint32_t pMask);
    void upload(InstanceStore& pStore, const std::vector<float>& pData);
    void drawKinds(const RenderView& pView, InstanceStore& pStore, const std::vector<uint32_t>& pVisible,
                   const std::vector<std::pair<int, std::pair<size_t, size_t>>>& pRanges);
    void renderPortraits();
    void drawSingle(int pKind, Color pTint, int pLevel, float pYawDegrees, int pWidth, int pHeight);

    Renderer& mRenderer;
    std::vector<Kind> mKinds;
    std::map<std::string, int, std::less<>> mKindByName;
    const GlProgram* mProgram = nullptr;
    InstanceStore mFrameStore, mSingleStore;
    std::vector<float> mData, mSingleData;
    std::vector<Figure> mFigures;
    std::vector<uint32_t> mVisible;
    std::vector<std::pair<int, std::pair<size_t, size_t>>> mRanges; // kind, first and count in mVisible
    std::vector<std::pair<ModelRenderer*, int>> mOrder;             // figure, kind: this frame's, by kind
    RenderTarget mAtlas;
    std::map<std::string, TextureRegion, std::less<>> mPortraits;
    float mLastTime = 0;
    uint32_t mNextPhase = 0;
    uint64_t mFrame = 0; // prepare() calls
};

} // namespace eng::render
