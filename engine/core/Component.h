// Base class of every behaviour attached to a GameObject.
// The engine calls the hooks below; no hook reaches a component that is
// disabled or whose object is inactive in the hierarchy:
//   awake      once, the first time the component is enabled on an active object
//   onEnable   each time it becomes enabled-and-active (synchronously)
//   start      once, before its first fixedUpdate or update, never inside activation
//   fixedUpdate / update / lateUpdate   per fixed step / per frame
//   onDisable  each time it stops being enabled-and-active (synchronously)
//   onDestroy  once, at the end of the frame it was destroyed in (after onDisable),
//              only if awake ran
// Routines started by a component stop when it is disabled or destroyed.
// Cloning: derive from Cloneable<MyComponent> to get clone() by copy construction;
// override remapRefs to re-point Refs inside a cloned tree.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *mGameObject; }
    [[nodiscard]] Transform& transform() const;

    [[nodiscard]] bool enabled() const { return mEnabled; }
    // Synchronously runs onEnable / onDisable when that changes whether the component is live.
    void setEnabled(bool pEnabled);
    // Enabled, on an object active in the hierarchy, and not torn down: hooks reach it.
    [[nodiscard]] bool isActiveAndEnabled() const { return mLive; }

    // Runs pRoutine at once up to its first co_await; it then resumes in the routine
    // phase of later frames. On a component that is not live the routine is dropped
    // and an empty handle returned.
    RoutineHandle startRoutine(Routine pRoutine);
    // Safe for a finished or unknown handle and from inside the routine itself.
    void stopRoutine(RoutineHandle pHandle);
    void stopAllRoutines();

    // A copy of this component for a cloned object; the default cannot clone (logs, null).
    [[nodiscard]] virtual std::unique_ptr<Component> clone() const;
    // Called on each clone once the whole tree is copied, before any hook runs.
    virtual void remapRefs(const RefRemap& pMap) { (void)pMap; }
    // Named message, delivered by GameObject::sendMessage (animation clip events).
    virtual void onMessage(std::string_view pName) { (void)pName; }

    // The per-frame hooks the component's class overrides; the frame's walks pass it by for the others,
    // and it going live or not costs them nothing when it uses none. Every one by default; a class that
    // overrides none (or only some) says so. Asked once, when the component is added to its object.
    enum FrameHook : uint8_t { FIXED_UPDATE = 1, UPDATE = 2, LATE_UPDATE = 4 };
    static constexpr uint8_t NO_FRAME_HOOKS = 0;
    static constexpr uint8_t ALL_FRAME_HOOKS = FIXED_UPDATE | UPDATE | LATE_UPDATE;
    [[nodiscard]] virtual uint8_t frameHooks() const { return ALL_FRAME_HOOKS; }

    // Platform notices, sent to every live component.
    virtual void onApplicationPause(bool pPaused) { (void)pPaused; }
    virtual void onApplicationFocus(bool pFocused) { (void)pFocused; }

protected:
    // Copies the enabled flag only; the copy belongs to no object yet.
    Component(const Component& pOther);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    // Brings mLive in line with enabled/active/destroyed and runs the hooks that implies.
    void refreshLive();

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mLive = false;
    bool mDestroyed = false; // being torn down
    bool mDestroyQueued = false;
    uint8_t mFrameHooks = ALL_FRAME_HOOKS; // frameHooks(), taken when attached
};

// One-line cloning by copy construction: class Foo : public eng::Cloneable<Foo> { ... };
// Base lets a hierarchy chain it: class Bar : public eng::Cloneable<Bar, Foo>.
template <class Derived, class Base = Component> class Cloneable : public Base {
public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace eng
