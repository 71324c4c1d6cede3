// ModelRenderer: shows its object as one of the procedural models of assets/models (see
// ModelDescription.h), posed each frame by computePose from the object's Animator and movement. Game code
// adds it and feeds it (tint, level tier, hit, lifted, stunned); it draws nothing by itself: the model
// layer of a windowed run reads the registry below. Enabling and disabling only joins and leaves the
// registry, so headless runs pay nothing per frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace eng::render {

class ModelRenderer final : public Cloneable<ModelRenderer> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    ModelRenderer() = default;
    explicit ModelRenderer(std::string pModel) : model(std::move(pModel)) {}
    ModelRenderer(const ModelRenderer& pOther) = default;

    std::string model;      // the description's name: "3" reads assets/models/3.json
    Color tint{1, 1, 1, 1}; // the colour of the model's team parts
    int level = 1;          // the unit level: gear shows from 4 and 7 on
    bool lifted = false;    // held up by the player's drag
    bool stunned = false;
    float scale = 1; // on top of the object's own scale

    // Starts the white flash of a figure taking damage.
    void hit() { mHitTime = mClock; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ModelLayer;
    // Kept by the model layer.
    float mClock = 0;       // seconds the layer has shown this figure
    float mHitTime = -1e9f; // mClock at the last hit
    Vec3 mLastPosition{};
    float mSpeed = 0; // smoothed world units a second
    float mPhase = -1;
    bool mHasLast = false;
    int mKind = -1;   // the layer's index of the model (-1: not looked up yet, -2: none)
    int mFigure = -1; // its place among the figures of the layer's frame mFigureFrame (-1: none)
    uint64_t mFigureFrame = 0;
    std::array<GameObject*, 8> mGroupObjects{};
};

// The engine's live ModelRenderers, in the order they were enabled (holes compacted on removal).
class ModelRegistry final : public EngineSystem {
public:
    explicit ModelRegistry(Engine& pEngine) { (void)pEngine; }
    [[nodiscard]] static ModelRegistry& of(Engine& pEngine) { return pEngine.system<ModelRegistry>(); }
    [[nodiscard]] const std::vector<ModelRenderer*>& live() const { return mLive; }

private:
    friend class ModelRenderer;
    std::vector<ModelRenderer*> mLive;
};

} // namespace eng::render
