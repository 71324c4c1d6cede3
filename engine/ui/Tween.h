// Tweens: values moved over time, stepped in the engine frame's tween phase (after delayed actions).
// A tween runs after its delay for its duration, eased, for a number of loops (-1: forever; restart or
// yoyo), in scaled time (stops at time scale 0) or unscaled time. A "to" tween takes its start value
// when it starts (after the delay). on-update runs after each step that moved it, on-complete once when
// it ends by itself. A tween on an object's part (a transform, an image) stops without a call when the
// object is destroyed; killTarget(p) stops every tween on p (or, for a game object, on its parts), and
// they never touch it again. A sequence runs tweens one after another (append) or side by side (join), with
// intervals; its parts run on its clock. Storage is pooled: creating a tween reuses a freed slot, and a
// step allocates nothing. One per Engine (Engine::system).
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Disposable.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace eng::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TweenSystem;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
    Count
};
// pT in [0, 1]; 0 and 1 map to 0 and 1.
[[nodiscard]] float applyEase(Ease pEase, float pT);

enum class LoopType { Restart, Yoyo };

// Up to four numbers a tween moves (a position, a colour, an amount).
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;
};

struct TweenHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: no tween
    [[nodiscard]] bool empty() const { return generation == 0; }
    bool operator==(const TweenHandle&) const = default;
};

// Settings of one tween, chained: tweens.fade(image, 0, 0.3f).setEase(Ease::OutQuad).setDelay(1);
class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* pSystem, TweenHandle pHandle) : mSystem(pSystem), mHandle(pHandle) {}
    Tween& setEase(Ease pEase);
    Tween& setDelay(float pSeconds);
    // pLoops: how many times it runs, -1 forever.
    Tween& setLoops(int pLoops, LoopType pType = LoopType::Restart);
    Tween& setUnscaled(bool pUnscaled = true);
    // The start value instead of the value at the start (x, y, z, w as the tween's kind uses them).
    Tween& from(TweenValue pFrom);
    Tween& onUpdate(std::function<void()> pFn);
    Tween& onComplete(Action pFn);
    [[nodiscard]] TweenHandle handle() const { return mHandle; }
    operator TweenHandle() const { return mHandle; }

private:
    // Applies pEdit to the tween's slot while it lives.
    template <class F> Tween& edit(F pEdit);

    TweenSystem* mSystem = nullptr;
    TweenHandle mHandle;
};

class Sequence {
public:
    Sequence() = default;
    Sequence(TweenSystem* pSystem, TweenHandle pHandle) : mSystem(pSystem), mHandle(pHandle) {}
    // Starts pTween when everything before it has ended.
    Sequence& append(TweenHandle pTween);
    // Starts pTween with the last appended one.
    Sequence& join(TweenHandle pTween);
    Sequence& appendInterval(float pSeconds);
    // Runs pFn at this point of the sequence.
    Sequence& appendCallback(Action pFn);
    [[nodiscard]] Tween settings() const { return {mSystem, mHandle}; }
    [[nodiscard]] TweenHandle handle() const { return mHandle; }
    operator TweenHandle() const { return mHandle; }

private:
    TweenSystem* mSystem = nullptr;
    TweenHandle mHandle;
};

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Engine& pEngine);
    ~TweenSystem() override;
    [[nodiscard]] static TweenSystem& of(Engine& pEngine) { return pEngine.system<TweenSystem>(); }

    // anchoredPosition of a UI box.
    Tween move(RectTransform& pRect, Vec2 pTo, float pDuration);
    Tween moveLocal(Transform& pTransform, Vec3 pTo, float pDuration);
    Tween moveWorld(Transform& pTransform, Vec3 pTo, float pDuration);
    Tween scale(Transform& pTransform, Vec3 pTo, float pDuration);
    // The graphic's colour alpha.
    Tween fade(Graphic& pGraphic, float pTo, float pDuration);
    Tween fade(CanvasGroup& pGroup, float pTo, float pDuration);
    Tween fill(Image& pImage, float pTo, float pDuration);
    Tween color(Graphic& pGraphic, Color pTo, float pDuration);
    // pSet gets each value; pOwner (optional): the tween stops when it is destroyed, and is its target.
    Tween value(float pFrom, float pTo, float pDuration, std::function<void(float)> pSet,
                Object* pOwner = nullptr);
    Sequence sequence(Object* pOwner = nullptr);

    // Stops a tween (its parts, for a sequence); with pComplete it first jumps to the end and calls its
    // on-complete. False when it is not running.
    bool kill(TweenHandle pHandle, bool pComplete = false);
    // Stops every tween whose target is pTarget (a component, a transform, a value tween's owner), and
    // for a game object every tween on its parts; returns how many.
    int killTarget(const void* pTarget);
    void killAll();
    [[nodiscard]] bool isRunning(TweenHandle pHandle) const;
    [[nodiscard]] int runningCount() const { return mLive; }
    // Keeps room for pCount tweens, so creating that many reuses storage.
    void reserve(int pCount);

    // The frame's tween phase: scaled and unscaled seconds.
    void step(float pScaled, float pUnscaled);

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind {
        Anchored,
        LocalPosition,
        WorldPosition,
        Scale,
        FadeGraphic,
        FadeGroup,
        Fill,
        Tint,
        Value,
        Sequence,
        Callback
    };
    struct Part {
        uint32_t index = 0;
        float offset = 0;
    };
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        bool started = false;
        bool hasFrom = false;
        bool unscaled = false;
        bool completedOnce = false; // as a sequence's part, this loop
        Kind kind = Kind::Value;
        Ref<Object> owner;
        bool hasOwner = false;
        const void* key = nullptr;
        const GameObject* object = nullptr;
        void* target = nullptr;
        TweenValue from{}, to{};
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int parent = -1;
        std::vector<Part> parts;
        std::function<void(float)> set;
        std::function<void()> update;
        Action complete;
    };

    Slot* find(TweenHandle pHandle);
    [[nodiscard]] const Slot* find(TweenHandle pHandle) const;
    TweenHandle create(Kind pKind, void* pTarget, const void* pKey, const GameObject* pObject, Object* pOwner,
                       TweenValue pTo, float pDuration);
    [[nodiscard]] TweenValue read(const Slot& pSlot) const;
    void write(Slot& pSlot, TweenValue pValue);
    // Puts pIndex at pTime seconds of its run (after the delay); true when it has ended.
    bool advance(uint32_t pIndex, float pTime);
    [[nodiscard]] float totalLength(const Slot& pSlot) const;
    void release(uint32_t pIndex);
    [[nodiscard]] bool ownerGone(const Slot& pSlot) const { return pSlot.hasOwner && pSlot.owner.isNull(); }

    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
    std::vector<TweenHandle> mFinished; // scratch of one step
    int mLive = 0;
    Disposable mHook;
    Engine& mEngine;
};

} // namespace eng::ui
