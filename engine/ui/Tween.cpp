/*
 * Runs timed changes of positions, scales, colours, fill amounts and plain numbers. Each tween is
 * a slot in mSlots, named by a handle of index and generation; the factory methods fill a slot,
 * and the Tween or Sequence they return edits it through that handle. The frame hook calls step(),
 * which adds up time for each slot without a parent and passes it to advance(), which computes the
 * eased value, writes it to the target and recurses into a sequence's parts. Finished slots are
 * released after the pass. Callbacks may kill tweens or add slots, so a slot has to be looked up
 * again once one has run.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace eng::ui {

// Maps progress 0..1 to eased progress; OutQuad turns 0.5 into 0.75. The Back and Elastic curves
// leave 0..1 on the way (InBack gives about -0.09 at 0.5), so whatever takes the result must bear
// values beyond both ends.
float applyEase(Ease pEase, float t) {
    constexpr float PI = std::numbers::pi_v<float>;
    switch (pEase) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine:
        return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
        return std::sin(t * PI / 2);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1) / 2;
    case Ease::InBack: {
        constexpr float c = 1.70158f;
        return (c + 1) * t * t * t - c * t * t;
    }
    case Ease::OutBack: {
        constexpr float c = 1.70158f;
        const float u = t - 1;
        return 1 + (c + 1) * u * u * u + c * u * u;
    }
    // Four arcs of one parabola, each shifted in time and raised. For t = 0.5 the second applies:
    // t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
    case Ease::OutBounce: {
        constexpr float n = 7.5625f, d = 2.75f;
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) {
            t -= 1.5f / d;
            return n * t * t + 0.75f;
        }
        if (t < 2.5f / d) {
            t -= 2.25f / d;
            return n * t * t + 0.9375f;
        }
        t -= 2.625f / d;
        return n * t * t + 0.984375f;
    }
    // The ends are pinned because the formula does not quite settle: at t = 1 it would give about
    // 1.0005.
    case Ease::OutElastic:
        if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::Count:
        break;
    }
    return t;
}

// Settings -------------------------------------------------------------------------------------------

template <class F> Tween& Tween::edit(F pEdit) {
    // On a stale handle or a Tween without a system the setting is dropped and the chain goes on,
    // so callers need not check whether the tween still lives.
    if (auto* s = mSystem ? mSystem->find(mHandle) : nullptr) pEdit(*s);
    return *this;
}

Tween& Tween::setEase(Ease pEase) {
    return edit([&](auto& s) { s.ease = pEase; });
}
Tween& Tween::setDelay(float pSeconds) {
    // The delay is waited out once, before the first loop, since step() takes it off the elapsed
    // time before loops are counted.
    return edit([&](auto& s) { s.delay = std::max(0.0f, pSeconds); });
}
Tween& Tween::setLoops(int pLoops, LoopType pType) {
    return edit([&](auto& s) {
        // Any negative count means endless and is stored as -1; 0 is raised to 1.
        s.loops = pLoops < 0 ? -1 : std::max(1, pLoops);
        s.loopType = pType;
    });
}
Tween& Tween::setUnscaled(bool pUnscaled) {
    return edit([&](auto& s) { s.unscaled = pUnscaled; });
}
Tween& Tween::from(TweenValue pFrom) {
    // With hasFrom set, advance() skips reading the target's current value at the start.
    return edit([&](auto& s) {
        s.from = pFrom;
        s.hasFrom = true;
    });
}
Tween& Tween::onUpdate(std::function<void()> pFn) {
    return edit([&](auto& s) { s.update = std::move(pFn); });
}
Tween& Tween::onComplete(Action pFn) {
    return edit([&](auto& s) { s.complete = std::move(pFn); });
}

// Places the part at the sequence's present end. The offset is fixed here, so set a part's delay
// before appending the next: after a 0.5 s tween with a 0.2 s delay, the next starts at 0.7. A
// tween that already has a parent is refused, as is the sequence itself. Setting the parent stops
// step() from running the part on its own.
Sequence& Sequence::append(TweenHandle pTween) {
    TweenSystem::Slot* seq = mSystem ? mSystem->find(mHandle) : nullptr;
    TweenSystem::Slot* part = mSystem ? mSystem->find(pTween) : nullptr;
    if (!seq || !part || part->parent >= 0 || pTween == mHandle) return *this;
    const float at = mSystem->totalLength(*seq);
    part->parent = static_cast<int>(mHandle.index);
    seq->parts.push_back({pTween.index, at});
    return *this;
}

// Starts the part together with the one added last, so several joins in a row share one start.
// With A at 0 and B appended at 1, a joined C also starts at 1, and a later append waits for the
// longer of B and C.
Sequence& Sequence::join(TweenHandle pTween) {
    TweenSystem::Slot* seq = mSystem ? mSystem->find(mHandle) : nullptr;
    TweenSystem::Slot* part = mSystem ? mSystem->find(pTween) : nullptr;
    if (!seq || !part || part->parent >= 0 || pTween == mHandle) return *this;
    const float at = seq->parts.empty() ? 0 : seq->parts.back().offset;
    part->parent = static_cast<int>(mHandle.index);
    seq->parts.push_back({pTween.index, at});
    return *this;
}

// The gap is a value tween without a setter, which takes up time and writes nothing.
Sequence& Sequence::appendInterval(float pSeconds) {
    if (!mSystem) return *this;
    return append(mSystem->value(0, 0, std::max(0.0f, pSeconds), nullptr));
}

// The action becomes the completion action of a zero-length part, so the sequence runs it when its
// time reaches the part's offset.
Sequence& Sequence::appendCallback(Action pFn) {
    if (!mSystem) return *this;
    const TweenHandle h =
        mSystem->create(TweenSystem::Kind::Callback, nullptr, nullptr, nullptr, nullptr, {}, 0);
    if (auto* s = mSystem->find(h)) s->complete = std::move(pFn);
    return append(h);
}

// The system -----------------------------------------------------------------------------------------

TweenSystem::TweenSystem(Engine& pEngine) : mEngine(pEngine) {
    mHook = pEngine.addFrameHook(FrameStage::Tweens,
                                 [this](float pDt) { step(pDt, mEngine.time().unscaledDeltaTime()); });
}

TweenSystem::~TweenSystem() {
    mHook.dispose();
}

// Room for this many slots lets create() and step() work without these three vectors growing in
// the middle of a frame.
void TweenSystem::reserve(int pCount) {
    const size_t n = static_cast<size_t>(std::max(0, pCount));
    mSlots.reserve(n);
    mFree.reserve(n);
    mFinished.reserve(n);
}

// Null for a handle whose slot was released or given to another tween, which the generation shows.
// The pointer holds just until mSlots grows, so do not keep it across create() or a callback.
TweenSystem::Slot* TweenSystem::find(TweenHandle pHandle) {
    if (pHandle.empty() || pHandle.index >= mSlots.size()) return nullptr;
    Slot& s = mSlots[pHandle.index];
    return s.live && s.generation == pHandle.generation ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::find(TweenHandle pHandle) const {
    return const_cast<TweenSystem*>(this)->find(pHandle);
}

// Reuses the slot freed last, or adds one. Adding may move mSlots, which invalidates pointers and
// references to slots.
TweenHandle TweenSystem::create(Kind pKind, void* pTarget, const void* pKey, const GameObject* pObject,
                                Object* pOwner, TweenValue pTo, float pDuration) {
    uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<uint32_t>(mSlots.size());
        mSlots.emplace_back();
        // A step records a slot at most once, so this capacity keeps mFinished from growing during
        // the pass.
        mFinished.reserve(mSlots.size());
    }
    Slot& s = mSlots[index];
    // The generation must survive the reset below, or old handles to this slot would match the new
    // tween.
    const uint32_t generation = s.generation;
    std::vector<Part> parts = std::move(s.parts); // keeps its capacity
    parts.clear();
    s = Slot{};
    s.generation = generation;
    s.parts = std::move(parts);
    s.live = true;
    s.kind = pKind;
    s.target = pTarget;
    s.key = pKey;
    s.object = pObject;
    // Kept apart from the owner reference, because an empty reference alone could not tell a tween
    // made without an owner from one whose owner has gone.
    s.hasOwner = pOwner != nullptr;
    s.owner = pOwner;
    s.to = pTo;
    s.duration = std::max(0.0f, pDuration);
    ++mLive;
    return {index, generation};
}

Tween TweenSystem::move(RectTransform& pRect, Vec2 pTo, float pDuration) {
    return {this, create(Kind::Anchored, &pRect, &pRect, &pRect.gameObject(), &pRect, {pTo.x, pTo.y, 0, 0},
                         pDuration)};
}
// The owner is the GameObject here while the key stays the transform, so killTarget() finds the
// tween by either pointer.
Tween TweenSystem::moveLocal(Transform& pTransform, Vec3 pTo, float pDuration) {
    GameObject& o = pTransform.gameObject();
    return {this, create(Kind::LocalPosition, &pTransform, &pTransform, &o, &o, {pTo.x, pTo.y, pTo.z, 0},
                         pDuration)};
}
Tween TweenSystem::moveWorld(Transform& pTransform, Vec3 pTo, float pDuration) {
    GameObject& o = pTransform.gameObject();
    return {this, create(Kind::WorldPosition, &pTransform, &pTransform, &o, &o, {pTo.x, pTo.y, pTo.z, 0},
                         pDuration)};
}
Tween TweenSystem::scale(Transform& pTransform, Vec3 pTo, float pDuration) {
    GameObject& o = pTransform.gameObject();
    return {this, create(Kind::Scale, &pTransform, &pTransform, &o, &o, {pTo.x, pTo.y, pTo.z, 0}, pDuration)};
}
Tween TweenSystem::fade(Graphic& pGraphic, float pTo, float pDuration) {
    return {this, create(Kind::FadeGraphic, &pGraphic, &pGraphic, &pGraphic.gameObject(), &pGraphic,
                         {pTo, 0, 0, 0}, pDuration)};
}
Tween TweenSystem::fade(CanvasGroup& pGroup, float pTo, float pDuration) {
    return {this, create(Kind::FadeGroup, &pGroup, &pGroup, &pGroup.gameObject(), &pGroup, {pTo, 0, 0, 0},
                         pDuration)};
}
Tween TweenSystem::fill(Image& pImage, float pTo, float pDuration) {
    return {this,
            create(Kind::Fill, &pImage, &pImage, &pImage.gameObject(), &pImage, {pTo, 0, 0, 0}, pDuration)};
}
Tween TweenSystem::color(Graphic& pGraphic, Color pTo, float pDuration) {
    return {this, create(Kind::Tint, &pGraphic, &pGraphic, &pGraphic.gameObject(), &pGraphic,
                         {pTo.r, pTo.g, pTo.b, pTo.a}, pDuration)};
}
// The start is given, so nothing is read from a target. The owner doubles as the key, and its
// GameObject is recorded too; without an owner killTarget() cannot reach the tween.
Tween TweenSystem::value(float pFrom, float pTo, float pDuration, std::function<void(float)> pSet,
                         Object* pOwner) {
    const GameObject* object = dynamic_cast<const GameObject*>(pOwner);
    if (auto* c = dynamic_cast<const Component*>(pOwner)) object = &c->gameObject();
    const TweenHandle h = create(Kind::Value, nullptr, pOwner, object, pOwner, {pTo, 0, 0, 0}, pDuration);
    Slot& s = mSlots[h.index];
    s.from = {pFrom, 0, 0, 0};
    s.hasFrom = true;
    s.set = std::move(pSet);
    return {this, h};
}
// Its own duration stays 0, as the length comes from the parts. Add them before the next step: an
// empty sequence with no delay counts as finished there.
Sequence TweenSystem::sequence(Object* pOwner) {
    const GameObject* object = dynamic_cast<const GameObject*>(pOwner);
    if (auto* c = dynamic_cast<const Component*>(pOwner)) object = &c->gameObject();
    const TweenHandle h = create(Kind::Sequence, nullptr, pOwner, object, pOwner, {}, 0);
    mSlots[h.index].ease = Ease::Linear;
    return {this, h};
}

// Packs the target's present state into the four numbers write() takes, with unused ones 0. The
// casts rely on each factory pairing its kind with the right target type.
TweenValue TweenSystem::read(const Slot& pSlot) const {
    switch (pSlot.kind) {
    case Kind::Anchored: {
        const Vec2 p = static_cast<RectTransform*>(pSlot.target)->anchoredPosition;
        return {p.x, p.y, 0, 0};
    }
    case Kind::LocalPosition: {
        const Vec3 p = static_cast<Transform*>(pSlot.target)->localPosition();
        return {p.x, p.y, p.z, 0};
    }
    case Kind::WorldPosition: {
        const Vec3 p = static_cast<Transform*>(pSlot.target)->position();
        return {p.x, p.y, p.z, 0};
    }
    case Kind::Scale: {
        const Vec3 p = static_cast<Transform*>(pSlot.target)->localScale();
        return {p.x, p.y, p.z, 0};
    }
    case Kind::FadeGraphic:
        return {static_cast<Graphic*>(pSlot.target)->color.a, 0, 0, 0};
    case Kind::FadeGroup:
        return {static_cast<CanvasGroup*>(pSlot.target)->alpha, 0, 0, 0};
    case Kind::Fill:
        return {static_cast<Image*>(pSlot.target)->fillAmount(), 0, 0, 0};
    case Kind::Tint: {
        const Color c = static_cast<Graphic*>(pSlot.target)->color;
        return {c.r, c.g, c.b, c.a};
    }
    case Kind::Value:
    case Kind::Sequence:
    case Kind::Callback:
        break;
    }
    return pSlot.from;
}

// The counterpart of read(). A graphic's fade touches alpha alone, so it can run beside other
// changes to the colour, but a tint writes all four channels and competes with a fade on the same
// graphic.
void TweenSystem::write(Slot& pSlot, TweenValue v) {
    switch (pSlot.kind) {
    case Kind::Anchored:
        static_cast<RectTransform*>(pSlot.target)->anchoredPosition = {v.x, v.y};
        break;
    case Kind::LocalPosition:
        static_cast<Transform*>(pSlot.target)->setLocalPosition({v.x, v.y, v.z});
        break;
    case Kind::WorldPosition:
        static_cast<Transform*>(pSlot.target)->setPosition({v.x, v.y, v.z});
        break;
    case Kind::Scale:
        static_cast<Transform*>(pSlot.target)->setLocalScale({v.x, v.y, v.z});
        break;
    case Kind::FadeGraphic:
        static_cast<Graphic*>(pSlot.target)->color.a = v.x;
        break;
    case Kind::FadeGroup:
        static_cast<CanvasGroup*>(pSlot.target)->alpha = v.x;
        break;
    case Kind::Fill:
        static_cast<Image*>(pSlot.target)->setFillAmount(v.x);
        break;
    case Kind::Tint:
        static_cast<Graphic*>(pSlot.target)->color = {v.x, v.y, v.z, v.w};
        break;
    case Kind::Value:
        if (pSlot.set) pSlot.set(v.x);
        break;
    case Kind::Sequence:
    case Kind::Callback:
        break;
    }
}

// Length of one pass, loops not counted. A plain tween includes its delay; a sequence lasts until
// its latest part ends, so parts of length 1 at 0 and length 2 at 0.5 give 2.5.
float TweenSystem::totalLength(const Slot& pSlot) const {
    if (pSlot.kind != Kind::Sequence) return pSlot.delay + pSlot.duration;
    float end = 0;
    for (const Part& p : pSlot.parts)
        if (p.index < mSlots.size()) end = std::max(end, p.offset + totalLength(mSlots[p.index]));
    return end;
}

// Puts the tween at pTime, the total time since its delay ended rather than a step. Returns true
// when it is over, its owner has gone or a callback killed it. With length 2 and 3 loops, time 5
// is loop 2 at local time 1, and time 6 is the end.
bool TweenSystem::advance(uint32_t pIndex, float pTime) {
    Slot* s = &mSlots[pIndex];
    if (ownerGone(*s)) return true;
    const TweenHandle self{pIndex, s->generation};
    const float length = s->kind == Kind::Sequence ? totalLength(*s) : s->duration;
    // A zero length cannot be divided by: the loop count jumps straight to the end, while an
    // endless tween (-1) stays unfinished.
    const int loop = length > 0 ? static_cast<int>(std::floor(pTime / length)) : (pTime >= 0 ? s->loops : 0);
    const bool ended = s->loops >= 0 && loop >= s->loops;
    // At the end the time is pinned to the full length, so a frame that overshoots still lands
    // exactly on the final value.
    float local = ended ? length : pTime - static_cast<float>(loop) * length;
    // Odd loops of a yoyo run backwards. Once ended, the last loop played decides: 2 loops finish
    // back at the start value, 3 at the target.
    const bool backwards = s->loopType == LoopType::Yoyo && ((ended ? s->loops - 1 : loop) % 2 == 1);

    if (s->kind == Kind::Sequence) {
        // A sequence has no start value of its own, so from.x holds the loop last seen. The marks
        // are left alone at the end, or parts already completed would run their actions again.
        if (loop != static_cast<int>(s->from.x) && !ended) {
            // A new loop: every part runs again.
            s->from.x = static_cast<float>(loop);
            for (const Part& p : s->parts)
                mSlots[p.index].completedOnce = false;
        }
        const float at = backwards ? length - local : local;
        // Goes by index and copies the part, because a callback may change the parts list or move
        // mSlots.
        for (size_t i = 0; i < mSlots[pIndex].parts.size(); ++i) {
            const Part p = mSlots[pIndex].parts[i];
            Slot& part = mSlots[p.index];
            // The parent check skips a slot that no longer belongs to this sequence.
            if (!part.live || part.parent != static_cast<int>(pIndex) || part.completedOnce) continue;
            const float t = at - p.offset - part.delay;
            if (t < 0) continue;
            const uint32_t generation = part.generation;
            // Clamped so that a part the frame has jumped past still lands on its end: one at
            // offset 1 lasting 0.5 gets 0.5, not 0.8, when the sequence is at 1.8.
            if (advance(p.index, std::min(t, totalLength(part) - part.delay))) {
                Slot& again = mSlots[p.index];
                if (again.live && again.generation == generation) {
                    // Marked before the action runs. The action stays in the slot, unlike in
                    // step(), since the next loop calls it again.
                    again.completedOnce = true;
                    if (again.complete && !ownerGone(again)) again.complete();
                }
            }
            if (!find(self)) return true; // killed from a callback
        }
        s = &mSlots[pIndex];
    } else if (s->kind != Kind::Callback) {
        // The start is read at the first update after the delay, not at creation, so the tween
        // sets out from wherever the target is by then.
        if (!s->started) {
            s->started = true;
            if (!s->hasFrom) s->from = read(*s);
        }
        float p = length > 0 ? std::clamp(local / length, 0.0f, 1.0f) : 1;
        // Mirrored before easing, so the way back retraces the same curve.
        if (backwards) p = 1 - p;
        const float e = applyEase(s->ease, p);
        const TweenValue a = s->from, b = s->to;
        // From 10 to 20 with an eased progress of 0.75 this writes 17.5.
        write(*s,
              {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e, a.w + (b.w - a.w) * e});
        if (s->update) {
            s->update();
            if (!find(self)) return true;
            s = &mSlots[pIndex];
        }
    }
    return ended;
}

// Advances the slots in index order, picking scaled or unscaled time for each. Releasing waits
// until the pass is over, so a finished tween's handle stays valid while its completion action
// runs.
void TweenSystem::step(float pScaled, float pUnscaled) {
    mFinished.clear();
    const size_t n = mSlots.size(); // tweens made during the step wait for the next
    for (size_t i = 0; i < n; ++i) {
        Slot& s = mSlots[i];
        // Parts are driven by their sequence through advance(); stepping them here too would run
        // them twice.
        if (!s.live || s.parent >= 0) continue;
        // A tween whose owner has gone is dropped without its completion action.
        if (ownerGone(s)) {
            mFinished.push_back({static_cast<uint32_t>(i), s.generation});
            continue;
        }
        const float dt = s.unscaled ? pUnscaled : pScaled;
        // With no time passing, a started tween is left alone, but one not yet started goes on, so
        // a tween without a delay writes its start value even while time stands still.
        if (dt <= 0 && s.started) continue;
        s.elapsed += dt;
        if (s.elapsed < s.delay) continue;
        const uint32_t generation = s.generation;
        const bool ended = advance(static_cast<uint32_t>(i), s.elapsed - s.delay);
        Slot& after = mSlots[i];
        if (!after.live || after.generation != generation) continue; // killed while it ran
        if (ended) {
            if (!ownerGone(after) && after.complete) {
                // Moved out first, because the action may kill this very tween, and release()
                // clears the slot's copy.
                Action done = std::move(after.complete);
                done();
            }
            if (mSlots[i].live && mSlots[i].generation == generation)
                mFinished.push_back({static_cast<uint32_t>(i), generation});
        }
    }
    // A callback later in the step may have killed a finished tween and reused its slot.
    for (const TweenHandle finished : mFinished)
        if (find(finished)) release(finished.index);
}

// Frees the slot and its parts without running completion actions. The new generation makes
// existing handles stale, and 0 is skipped when the counter wraps.
void TweenSystem::release(uint32_t pIndex) {
    Slot& s = mSlots[pIndex];
    // killAll() can reach a part before its sequence; without this check the part's index would
    // enter mFree twice.
    if (!s.live) return;
    s.live = false;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s.set = nullptr;
    s.update = nullptr;
    s.complete.reset();
    s.owner.reset();
    --mLive;
    mFree.push_back(pIndex);
    for (const Part& p : s.parts)
        if (p.index < mSlots.size() && mSlots[p.index].parent == static_cast<int>(pIndex)) {
            mSlots[p.index].parent = -1;
            release(p.index);
        }
}

// False if the tween is already gone. With pComplete it first jumps to the end of its loops, time
// 6 for length 2 and 3 loops, and runs the completion action.
bool TweenSystem::kill(TweenHandle pHandle, bool pComplete) {
    Slot* s = find(pHandle);
    if (!s) return false;
    if (pComplete && !ownerGone(*s)) {
        advance(pHandle.index, totalLength(*s) * static_cast<float>(std::max(1, s->loops)));
        // A callback during the jump may have killed the tween already, which still counts as
        // success.
        if ((s = find(pHandle)) == nullptr) return true;
        if (s->complete) {
            Action done = std::move(s->complete);
            done();
        }
        if ((s = find(pHandle)) == nullptr) return true;
    }
    // The other parts keep their offsets, so a part killed in the middle leaves its time as a gap.
    if (s->parent >= 0) {
        // Out of its sequence, which goes on without it.
        std::erase_if(mSlots[static_cast<size_t>(s->parent)].parts,
                      [&](const Part& p) { return p.index == pHandle.index; });
        s->parent = -1;
    }
    release(pHandle.index);
    return true;
}

// Matches the key or the GameObject, so passing a GameObject ends the tweens on its components as
// well. Completion actions do not run. Null is turned away because tweens without an owner have a
// null key and would all match.
int TweenSystem::killTarget(const void* pTarget) {
    if (!pTarget) return 0;
    int killed = 0;
    for (size_t i = 0; i < mSlots.size(); ++i) {
        const Slot& s = mSlots[i];
        if (!s.live || (s.key != pTarget && s.object != pTarget)) continue;
        if (kill({static_cast<uint32_t>(i), s.generation})) ++killed;
    }
    return killed;
}

void TweenSystem::killAll() {
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i].live) release(static_cast<uint32_t>(i));
}

// Tells whether the slot is still held, so it is also true during the delay and while time stands
// still.
bool TweenSystem::isRunning(TweenHandle pHandle) const {
    return find(pHandle) != nullptr;
}

} // namespace eng::ui
