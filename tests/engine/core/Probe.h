// A component that writes every hook it receives into a shared journal.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace coretest {

using Journal = std::vector<std::string>;

// Turns each hook into one journal line of the form tag.hook, so a probe tagged "A" writes
// "A.awake", and probes that share a journal also show their order relative to each other. The
// journal is borrowed, not owned. It must outlive the probe, because onDisable and onDestroy still
// write to it during teardown.
class Probe : public eng::Cloneable<Probe> {
public:
    Probe(Journal& pJournal, std::string pTag, bool pFrameHooks = false)
        : mJournal(&pJournal), mTag(std::move(pTag)), mFrameHooks(pFrameHooks) {}

    std::function<void()> onUpdate;
    std::function<void()> onEnableDo;

    void onMessage(std::string_view pName) override { note("msg:" + std::string(pName)); }
    void onApplicationPause(bool pPaused) override { note(pPaused ? "pause" : "resume"); }
    void onApplicationFocus(bool pFocused) override { note(pFocused ? "focus" : "blur"); }

protected:
    void awake() override { note("awake"); }
    // The entry goes in before the callback runs, so whatever the callback journals comes after
    // "onEnable".
    void onEnable() override {
        note("onEnable");
        if (onEnableDo) onEnableDo();
    }
    void start() override { note("start"); }
    void fixedUpdate() override {
        if (mFrameHooks) note("fixedUpdate");
    }
    // The callback runs even with frame hooks off, so a test can act inside a frame without
    // filling the journal.
    void update() override {
        if (mFrameHooks) note("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        if (mFrameHooks) note("lateUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const std::string& pWhat) { mJournal->push_back(mTag + "." + pWhat); }
    Journal* mJournal;
    std::string mTag;
    bool mFrameHooks;
};

} // namespace coretest
