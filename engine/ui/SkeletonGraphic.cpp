/*
 * Loads skeleton descriptions from JSON and plays their animations as pure timing: no poses are
 * computed, only track times, events and completions. Animation names are resolved through the
 * catalog when they are set or queued, and each track entry then keeps a pointer into the
 * catalog's data. Every update feeds the scaled time step to all tracks, where advanceTrack spends
 * it on runs, delays and queued entries. Listeners may replace a track's animation from inside a
 * callback; the track's serial number is how the loop notices.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace eng::ui {

// A missing or malformed file does not stop construction: the error is logged and kept, and find
// returns null for whatever was not read.
SkeletonCatalog::SkeletonCatalog(Engine& pEngine) {
    const std::optional<std::string> text = pEngine.resources().loadText(ASSET);
    if (!text)
        mError = std::string(ASSET) + ": missing";
    else if (!parse(*text, mSkeletons, mError))
        mError = std::string(ASSET) + ": " + mError;
    if (!mError.empty()) logError(mError);
}

const SkeletonData* SkeletonCatalog::find(std::string_view pName) const {
    auto it = mSkeletons.find(pName);
    return it == mSkeletons.end() ? nullptr : &it->second;
}

bool SkeletonCatalog::parse(std::string_view pText, std::map<std::string, SkeletonData, std::less<>>& pOut,
                            std::string& pError) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json root = nlohmann::json::parse(pText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("skeletons") ||
        !root["skeletons"].is_object()) {
        pError = "\"skeletons\": expected an object of skeletons";
        return false;
    }
    for (const auto& [name, v] : root["skeletons"].items()) {
        const std::string where = "skeletons." + name;
        SkeletonData d;
        if (!v.is_object() || !v.contains("animations") || !v["animations"].is_object()) {
            pError = where + ".animations: expected an object";
            return false;
        }
        if (auto it = v.find("skins"); it != v.end() && it->is_array())
            for (const auto& s : *it)
                if (s.is_string()) d.skins.push_back(s.get<std::string>());
        // Guarantees the skin that SkeletonGraphic starts with: ["red"] becomes ["default",
        // "red"].
        if (std::find(d.skins.begin(), d.skins.end(), "default") == d.skins.end())
            d.skins.insert(d.skins.begin(), "default");
        for (const auto& [animName, a] : v["animations"].items()) {
            const std::string at = where + ".animations." + animName;
            SkeletonAnimation anim;
            // The length must be positive because advanceTrack subtracts it once per run; a zero
            // length would complete again and again without using up any time.
            if (!a.is_object() || !a.contains("length") || !a["length"].is_number() ||
                a["length"].get<float>() <= 0) {
                pError = at + ".length: expected a number above 0";
                return false;
            }
            anim.length = a["length"].get<float>();
            anim.loop = a.value("loop", false);
            if (auto it = a.find("events"); it != a.end() && it->is_array())
                for (const auto& e : *it) {
                    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
                        pError = at + ".events: each event needs a name";
                        return false;
                    }
                    // Times are held within the run, so an event at 1.5 in an animation of length
                    // 1 moves to 1 and fires as the run ends.
                    anim.events.push_back(
                        {e["name"].get<std::string>(), std::clamp(e.value("time", 0.0f), 0.0f, anim.length)});
                }
            // Playback fires events in list order, so they must be sorted by time; the stable sort
            // keeps file order for equal times.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
            d.animations[animName] = std::move(anim);
        }
        // Stored one by one: if a later skeleton fails, those already read stay in pOut.
        pOut[name] = std::move(d);
    }
    return true;
}

const SkeletonAnimation* SkeletonGraphic::animation(std::string_view pName) const {
    const SkeletonData* data = SkeletonCatalog::of(gameObject().engine()).find(skeleton);
    if (!data) return nullptr;
    auto it = data->animations.find(pName);
    return it == data->animations.end() ? nullptr : &it->second;
}

bool SkeletonGraphic::setSkin(std::string_view pSkin) {
    const SkeletonData* data = SkeletonCatalog::of(gameObject().engine()).find(skeleton);
    if (!data || std::find(data->skins.begin(), data->skins.end(), pSkin) == data->skins.end()) return false;
    mSkin = pSkin;
    return true;
}

// Leaves the queue alone, since advanceTrack starts entries from it; callers that want it gone
// clear it first. The serial changes even when the same animation restarts.
void SkeletonGraphic::start(Track& pTrack, Entry pEntry) {
    pTrack.current = std::move(pEntry);
    pTrack.time = 0;
    pTrack.waited = 0;
    pTrack.ended = false;
    ++pTrack.serial;
}

bool SkeletonGraphic::setAnimation(int pTrack, std::string_view pName, bool pLoop) {
    if (pTrack < 0 || pTrack >= TRACKS) return false;
    const SkeletonAnimation* a = animation(pName);
    if (!a) return false;
    Track& t = mTracks[static_cast<size_t>(pTrack)];
    t.queue.clear();
    start(t, Entry{std::string(pName), a, pLoop, 0});
    return true;
}

bool SkeletonGraphic::addAnimation(int pTrack, std::string_view pName, bool pLoop, float pDelay) {
    if (pTrack < 0 || pTrack >= TRACKS) return false;
    const SkeletonAnimation* a = animation(pName);
    if (!a) return false;
    Track& t = mTracks[static_cast<size_t>(pTrack)];
    // An empty track starts at once and ignores pDelay. A finished one-shot still counts as
    // current, so the new entry is queued and begins in a later advance.
    if (!t.current.animation) {
        start(t, Entry{std::string(pName), a, pLoop, 0});
        return true;
    }
    t.queue.push_back(Entry{std::string(pName), a, pLoop, std::max(0.0f, pDelay)});
    return true;
}

void SkeletonGraphic::clearTrack(int pTrack) {
    if (pTrack < 0 || pTrack >= TRACKS) return;
    Track& t = mTracks[static_cast<size_t>(pTrack)];
    t.queue.clear();
    // An entry with a null animation marks the track as empty, which stops advanceTrack's loop.
    start(t, Entry{});
}

std::string_view SkeletonGraphic::currentAnimation(int pTrack) const {
    if (pTrack < 0 || pTrack >= TRACKS) return {};
    return mTracks[static_cast<size_t>(pTrack)].current.name;
}

float SkeletonGraphic::trackTime(int pTrack) const {
    return pTrack < 0 || pTrack >= TRACKS ? 0 : mTracks[static_cast<size_t>(pTrack)].time;
}

void SkeletonGraphic::setTrackTime(int pTrack, float pSeconds) {
    if (pTrack < 0 || pTrack >= TRACKS) return;
    Track& t = mTracks[static_cast<size_t>(pTrack)];
    if (!t.current.animation) return;
    // Only advancing compares event times, so a jump forward skips the events in between and a
    // jump back lets them fire again.
    t.time = std::clamp(pSeconds, 0.0f, t.current.animation->length);
}

bool SkeletonGraphic::isLooping(int pTrack) const {
    // Reports the flag passed by the caller, not the default stored in the catalog.
    return pTrack >= 0 && pTrack < TRACKS && mTracks[static_cast<size_t>(pTrack)].current.loop;
}

size_t SkeletonGraphic::queuedCount(int pTrack) const {
    return pTrack < 0 || pTrack >= TRACKS ? 0 : mTracks[static_cast<size_t>(pTrack)].queue.size();
}

void SkeletonGraphic::update() {
    const Time& time = gameObject().engine().time();
    advance((unscaledTime ? time.unscaledDeltaTime() : time.deltaTime()) * timeScale);
}

void SkeletonGraphic::advance(float pSeconds) {
    for (int i = 0; i < TRACKS; ++i)
        advanceTrack(i, pSeconds);
}

void SkeletonGraphic::advanceTrack(int pIndex, float pSeconds) {
    Track& t = mTracks[static_cast<size_t>(pIndex)];
    // A negative step, for example from a negative timeScale, counts as zero; time never runs
    // backwards.
    float left = std::max(0.0f, pSeconds);
    // Bounded: a very long step through short loops stops after this many runs.
    for (int guard = 0; guard < 64 && t.current.animation; ++guard) {
        if (t.ended) {
            // Nothing is added to waited while the queue is empty, so an entry queued long after
            // the end still waits its full delay.
            if (t.queue.empty()) return;
            const float need = t.queue.front().delay - t.waited;
            if (left < need) {
                t.waited += left;
                return;
            }
            // Time beyond the delay goes to the next animation: with delay 0.5, waited 0.25 and a
            // step of 0.5, it starts with 0.25 left to play.
            left -= std::max(0.0f, need);
            Entry next = std::move(t.queue.front());
            t.queue.erase(t.queue.begin());
            start(t, std::move(next));
            continue;
        }
        const SkeletonAnimation& a = *t.current.animation;
        const uint32_t serial = t.serial;
        const float from = t.time;
        const float to = from + left;
        const bool runEnds = to >= a.length;
        for (const SkeletonEvent& e : a.events) {
            // Each event once per run: times in [from, to), and the very end when the run ends.
            const bool crossed = e.time >= from && (e.time < to || (runEnds && e.time == a.length));
            // With an event at 0.5, a step from 0 to 0.5 does not fire it; the following step,
            // starting at 0.5, does.
            if (!crossed) continue;
            onEvent.invoke(pIndex, e.name);
            // The listener replaced or cleared the animation, so the rest of this step is dropped
            // and the new entry starts from its own time 0.
            if (t.serial != serial) return;
        }
        if (!runEnds) {
            t.time = to;
            return;
        }
        // The overshoot carries over: length 1, time 0.75 and a step of 0.5 leave 0.25 for the
        // next loop or the queue.
        left = to - a.length;
        t.time = a.length;
        onComplete.invoke(pIndex, t.current.name);
        if (t.serial != serial) return;
        // A looping animation repeats only while nothing is queued; otherwise it ends with this
        // run. Checked after onComplete, so an entry added by that listener counts.
        if (t.current.loop && t.queue.empty()) {
            t.time = 0;
            if (left <= 0) return;
            continue;
        }
        t.ended = true;
        t.waited = 0;
        if (t.queue.empty()) return;
    }
}

} // namespace eng::ui
