// A list of listeners in stages, safe to change while it is being walked: a listener added during a
// walk is not called in it, one removed during it is skipped. Entries are shared so that a listener
// that adds others (growing the list) keeps running from stable storage.
#pragma once

#include "engine/ui/Subscription.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace eng::ui::detail {

template <class Fn> class Listeners {
public:
    Subscription add(Fn pFn, int pStage) {
        auto entry = std::make_shared<Entry>();
        entry->id = mState->nextId++;
        entry->stage = pStage;
        entry->fn = std::move(pFn);
        mState->entries.push_back(std::move(entry));
        return Subscription(std::weak_ptr<void>(mState), mState->entries.back()->id, &cancel);
    }

    // Calls pCall(fn) on every listener there was when the walk began, stage by stage from
    // pFirstStage to pLastStage (either direction), in adding order or, with pNewestFirst, the
    // reverse. Stops early when pCall returns true; returns whether it did.
    template <class Call> bool walk(int pFirstStage, int pLastStage, bool pNewestFirst, Call&& pCall) {
        const std::shared_ptr<State> state = mState; // kept alive by the walk
        const uint64_t limit = state->nextId;
        ++state->walking;
        bool stopped = false;
        const int dir = pLastStage >= pFirstStage ? 1 : -1;
        for (int stage = pFirstStage; !stopped; stage += dir) {
            const size_t n = state->entries.size();
            for (size_t k = 0; k < n && !stopped; ++k) {
                const size_t i = pNewestFirst ? n - 1 - k : k;
                if (i >= state->entries.size()) continue;
                const std::shared_ptr<Entry> e = state->entries[i];
                if (e->removed || e->id >= limit || e->stage != stage) continue;
                stopped = pCall(e->fn);
            }
            if (stage == pLastStage) break;
        }
        if (--state->walking == 0 && state->holes) {
            std::erase_if(state->entries, [](const auto& e) { return e->removed; });
            state->holes = false;
        }
        return stopped;
    }

    [[nodiscard]] size_t size() const {
        return static_cast<size_t>(std::count_if(mState->entries.begin(), mState->entries.end(),
                                                 [](const auto& e) { return !e->removed; }));
    }

private:
    struct Entry {
        uint64_t id = 0;
        int stage = 0;
        bool removed = false;
        Fn fn;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries; // adding order (ascending id)
        uint64_t nextId = 1;
        int walking = 0;
        bool holes = false;
    };

    static void cancel(void* pState, uint64_t pId) {
        auto* state = static_cast<State*>(pState);
        for (auto& e : state->entries) {
            if (e->id != pId || e->removed) continue;
            e->removed = true;
            if (state->walking > 0)
                state->holes = true;
            else
                std::erase_if(state->entries, [](const auto& x) { return x->removed; });
            return;
        }
    }

    std::shared_ptr<State> mState = std::make_shared<State>();
};

} // namespace eng::ui::detail
