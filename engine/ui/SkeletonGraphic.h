// SkeletonGraphic: a stand-in for a 2D skeletal UI figure. Its skeleton (by name, from
// assets/ui/skeletons.json) lists skins and animations (length in seconds, loop flag, named events at
// times); the figure plays animations on tracks, fires each event as its time is crossed and a completion
// at the end of every run (each loop of a looping one), then starts the next queued animation; a
// finished one-shot animation holds its last pose. The renderer draws a simple figure per skin.
// Steps in update, in scaled time (or unscaled).
// File: {"skeletons": {"name": {"skins": ["default", ...], "animations": {"idle": {"length": 1,
// "loop": true, "events": [{"name": "showOff", "time": 0.5}]}}}}}.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Signal.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {

struct SkeletonEvent {
    std::string name;
    float time = 0;
};

struct SkeletonAnimation {
    float length = 1;
    bool loop = false;                 // the default when a caller does not say
    std::vector<SkeletonEvent> events; // by time
};

struct SkeletonData {
    std::vector<std::string> skins;
    std::map<std::string, SkeletonAnimation, std::less<>> animations;
};

class SkeletonCatalog final : public EngineSystem {
public:
    static constexpr const char* ASSET = "ui/skeletons.json";
    explicit SkeletonCatalog(Engine& pEngine);
    [[nodiscard]] static SkeletonCatalog& of(Engine& pEngine) { return pEngine.system<SkeletonCatalog>(); }
    [[nodiscard]] const SkeletonData* find(std::string_view pName) const;
    [[nodiscard]] const std::string& error() const { return mError; }
    static bool parse(std::string_view pText, std::map<std::string, SkeletonData, std::less<>>& pOut,
                      std::string& pError);

private:
    std::map<std::string, SkeletonData, std::less<>> mSkeletons;
    std::string mError;
};

class SkeletonGraphic final : public Cloneable<SkeletonGraphic, Graphic> {
public:
    static constexpr int TRACKS = 4;

    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::string pSkeleton) : skeleton(std::move(pSkeleton)) {}

    std::string skeleton;
    float timeScale = 1;
    bool unscaledTime = false;
    // Track, animation name.
    UiSignal<int, std::string_view> onComplete;
    // Track, event name.
    UiSignal<int, std::string_view> onEvent;

    [[nodiscard]] GraphicKind kind() const override { return GraphicKind::Skeleton; }
    [[nodiscard]] const std::string& skin() const { return mSkin; }
    // False (nothing changes) for a skin the skeleton lacks.
    bool setSkin(std::string_view pSkin);
    // Plays pName now on pTrack, dropping what was queued; false for an unknown animation.
    bool setAnimation(int pTrack, std::string_view pName, bool pLoop);
    // Queues pName after what pTrack plays (pDelay seconds after its current run ends); plays it now on
    // an empty track. False for an unknown animation.
    bool addAnimation(int pTrack, std::string_view pName, bool pLoop, float pDelay = 0);
    void clearTrack(int pTrack);
    // "" when the track is empty.
    [[nodiscard]] std::string_view currentAnimation(int pTrack) const;
    // Seconds into the current animation's run.
    [[nodiscard]] float trackTime(int pTrack) const;
    // Jumps the current animation of pTrack to pSeconds into its run (held to its length); no events fire.
    void setTrackTime(int pTrack, float pSeconds);
    [[nodiscard]] bool isLooping(int pTrack) const;
    [[nodiscard]] size_t queuedCount(int pTrack) const;

    void advance(float pSeconds);

protected:
    void update() override;

private:
    struct Entry {
        std::string name;
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float delay = 0;
    };
    struct Track {
        Entry current;
        float time = 0;
        float waited = 0; // after a one-shot ended, towards the next entry's delay
        bool ended = false;
        uint32_t serial = 0; // changes whenever the current entry is replaced
        std::vector<Entry> queue;
    };
    [[nodiscard]] const SkeletonAnimation* animation(std::string_view pName) const;
    void advanceTrack(int pIndex, float pSeconds);
    void start(Track& pTrack, Entry pEntry);

    std::string mSkin = "default";
    std::array<Track, TRACKS> mTracks;
};

} // namespace eng::ui
