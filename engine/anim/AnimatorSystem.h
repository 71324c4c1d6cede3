// AnimatorSystem: the engine's list of Animator components and its cache of animator controllers.
// One per Engine (Engine::system), made on first use; it joins the frame's Animate hook and there
// steps, in creation order, every Animator that is enabled on an active object and not set to
// manualUpdate. Controllers are read through the engine's Resources once per asset name and shared;
// an override file's "base" is resolved relative to the override, and must stay inside the assets.
// A failed load is cached too (and logged once), so a broken asset does not cost a read per object.
// Cost: the hook is one pass over the animators; loading parses JSON (set-up time only).
#pragma once

#include "engine/anim/ControllerLoader.h"
#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Animator;

class AnimatorSystem final : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& pEngine);
    ~AnimatorSystem() override;

    [[nodiscard]] static AnimatorSystem& of(Engine& pEngine) { return pEngine.system<AnimatorSystem>(); }

    // The controller of asset pName (cached); on failure controller is null and error says why.
    [[nodiscard]] const anim::LoadResult& controller(std::string_view pName);

    // Steps the animators the frame owns by pDt seconds (the Animate hook calls it).
    void update(float pDt);
    [[nodiscard]] size_t animatorCount() const;

private:
    friend class Animator;
    void add(Animator& pAnimator);
    void remove(Animator& pAnimator);
    [[nodiscard]] anim::LoadResult load(const std::string& pName) const;

    Engine& mEngine;
    std::map<std::string, anim::LoadResult, std::less<>> mControllers;
    std::vector<Animator*> mAnimators; // creation order; null where one left during an update
    bool mUpdating = false;
    bool mHoles = false;
    Disposable mHook;
};

} // namespace eng
