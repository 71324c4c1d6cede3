/*
 * Keeps the engine's animators in one list, steps them from the Animate hook and hands out
 * controllers from a cache keyed by asset name. Animators add themselves on awake and remove
 * themselves on destruction. Event handlers can cause both in the middle of a pass, so until it
 * ends the list only grows or gets null entries.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace eng {

AnimatorSystem::AnimatorSystem(Engine& pEngine) : mEngine(pEngine) {
    mHook = pEngine.addFrameHook(FrameStage::Animate, [this](float pDt) { update(pDt); });
}

AnimatorSystem::~AnimatorSystem() {
    mHook.dispose();
    // Animators may outlive the system; clearing the pointer keeps their destructors from calling
    // into it.
    for (Animator* a : mAnimators)
        if (a) a->mSystem = nullptr;
}

const anim::LoadResult& AnimatorSystem::controller(std::string_view pName) {
    if (auto it = mControllers.find(pName); it != mControllers.end()) return it->second;
    std::string name(pName);
    anim::LoadResult loaded = load(name);
    if (!loaded.ok()) logError("Animator: " + loaded.error);
    // Adding entries to a std::map does not move the others, so references given out earlier stay
    // valid.
    return mControllers.emplace(std::move(name), std::move(loaded)).first->second;
}

anim::LoadResult AnimatorSystem::load(const std::string& pName) const {
    const Resources& resources = mEngine.resources();
    const auto text = resources.loadText(pName);
    if (!text) return {nullptr, pName + ": no such asset"};
    // Only the base's name is read here; the loader reports every other fault with file and entry.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    // Text that is not JSON gives a discarded value here instead of an exception, and goes on to
    // parseController.
    const bool isOverride = doc.is_object() && doc.contains("base");
    if (!isOverride) return anim::parseController(*text, pName);
    const nlohmann::json& base = doc["base"];
    if (!base.is_string()) return {nullptr, pName + ": base: must be a string"};
    // Relative to the override's folder, then kept inside the asset root.
    const std::string baseName = (std::filesystem::path(pName).parent_path() / base.get<std::string>())
                                     .lexically_normal()
                                     .generic_string();
    // For "anim/elite/a.json" with base "../soldier.json", the name checked and loaded is
    // "anim/soldier.json".
    if (!isSafeAssetName(baseName))
        return {nullptr, pName + ": base: \"" + base.get<std::string>() + "\" leaves the assets"};
    const auto baseText = resources.loadText(baseName);
    if (!baseText) return {nullptr, pName + ": base: " + baseName + ": no such asset"};
    anim::LoadResult baseResult = anim::parseController(*baseText, baseName);
    if (!baseResult.ok()) return {nullptr, pName + ": base: " + baseResult.error};
    return anim::parseOverride(*text, pName, *baseResult.controller);
}

void AnimatorSystem::update(float pDt) {
    mUpdating = true;
    // Animators made by an event during the pass wait for the next one.
    const size_t n = mAnimators.size();
    // Indexed because an animator added by an event may move the vector's storage.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = mAnimators[i];
        if (a && !a->mManualUpdate) a->update(pDt);
    }
    mUpdating = false;
    if (mHoles) {
        std::erase(mAnimators, nullptr);
        mHoles = false;
    }
}

size_t AnimatorSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(mAnimators.begin(), mAnimators.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::add(Animator& pAnimator) {
    // An animator already listed is left alone; twice in the list it would be stepped twice a
    // frame.
    if (pAnimator.mSystem) return;
    pAnimator.mSystem = this;
    mAnimators.push_back(&pAnimator);
}

void AnimatorSystem::remove(Animator& pAnimator) {
    pAnimator.mSystem = nullptr;
    auto it = std::find(mAnimators.begin(), mAnimators.end(), &pAnimator);
    if (it == mAnimators.end()) return;
    // Erasing now would shift the later animators under the loop in update, and one could miss its
    // step.
    if (mUpdating) {
        *it = nullptr;
        mHoles = true;
    } else {
        mAnimators.erase(it);
    }
}

} // namespace eng
