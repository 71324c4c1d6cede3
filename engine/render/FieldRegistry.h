// FieldRegistry: the live field components (ground patches, cells, decals, world bars, particle emitters,
// trails) of one engine, kept as flat lists that the field layers walk each frame. Components join on
// enable and leave on disable, the same in headless runs (a push and an erase; no frame work).
#pragma once

#include "engine/core/Engine.h"

#include <algorithm>
#include <vector>

namespace eng::render {

class GroundRenderer;
class FieldCell;
class Decal;
class WorldBar;
class ParticleEmitter;
class Trail;

struct FieldRegistry final : EngineSystem {
    // Room for a large battle from the start, so that a fight's peak of live effects allocates nothing.
    explicit FieldRegistry(Engine&) {
        grounds.reserve(16);
        cells.reserve(64);
        decals.reserve(2048);
        bars.reserve(2048);
        emitters.reserve(1024);
        trails.reserve(1024);
    }
    std::vector<GroundRenderer*> grounds;
    std::vector<FieldCell*> cells;
    std::vector<Decal*> decals;
    std::vector<WorldBar*> bars;
    std::vector<ParticleEmitter*> emitters;
    std::vector<Trail*> trails;

    template <class T> static void join(Engine& pEngine, std::vector<T*> FieldRegistry::*pList, T* pItem) {
        (pEngine.system<FieldRegistry>().*pList).push_back(pItem);
    }
    template <class T> static void leave(Engine& pEngine, std::vector<T*> FieldRegistry::*pList, T* pItem) {
        if (auto* r = pEngine.findSystem<FieldRegistry>()) std::erase(r->*pList, pItem);
    }
};

} // namespace eng::render
