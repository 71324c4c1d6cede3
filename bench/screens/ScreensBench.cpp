// The battle road's screens on the real game, headless: opening a result view (its enable, the pay and
// the save it makes, to the end of the first frame that draws it) and one frame of a running battle
// with the HUD up (the battle step, the HUD's bars and cool-downs, the layout and draw list).
#include "battle/BattleContext.h"
#include "battle/SoldierManager.h"
#include "data/GameData.h"
#include "data/GameEvents.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiEvents.h"
#include "tests/testkit/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

SoldierManager& manager(testkit::GameHarness& pH) {
    return *pH.engine().scenes().findObjectOfType<SoldierManager>();
}

void standArmy(testkit::GameHarness& pH) {
    SoldierManager& m = manager(pH);
    for (const UnitGroupData& troop : m.context()->equippedTroops())
        (void)m.spawnUnit(troop, true, false);
}

// A player at mission pLevel, at home.
std::unique_ptr<testkit::GameHarness> atHome(int pLevel) {
    auto h = std::make_unique<testkit::GameHarness>();
    GameData::instance()->setLevelToPlay(pLevel);
    h->reboot();
    return h;
}

// pView: 0 victory, 1 defeat.
void BM_OpenResultView(benchmark::State& pState) {
    const bool victory = pState.range(0) == 0;
    auto h = atHome(12);
    eng::ui::UiEvents& events = eng::ui::UiEvents::of(h->engine());
    for (auto _ : pState) {
        pState.PauseTiming();
        GameData::instance()->setLevelToPlay(12);
        events.send("GoTo GamePlay"); // a new battle, so the view pays again
        pState.ResumeTiming();
        events.send(victory ? "GoTo GameVictory" : "GoTo GameDefeat");
        h->runFrames(1);
        pState.PauseTiming();
        events.send("EVENT_QUIT_GAME");
        h->runFor(2.6); // the way home
        pState.ResumeTiming();
    }
}
BENCHMARK(BM_OpenResultView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void startBattle(testkit::GameHarness& pH) {
    (void)pH.click("Canvas/GamePlay/btnStart");
}

void BM_BattleFrameWithHud(benchmark::State& pState) {
    auto h = atHome(10);
    standArmy(*h);
    Events::instance().Raise(EventStartNormalGame{});
    h->runFor(2.6);
    startBattle(*h);
    int battles = 1;
    for (auto _ : pState) {
        h->runFrames(1);
        if (!h->visible("Canvas/GamePlay")) {
            pState.PauseTiming();
            // A result: retry the mission, as the result screen's retry does.
            while (!h->visible("Canvas/GameVictory") && !h->visible("Canvas/GameDefeat"))
                h->runFrames(1);
            eng::ui::UiEvents::of(h->engine()).send("EVENT_RETRY_GAME");
            GameData::instance()->setLevelToPlay(10);
            h->runFor(2.6);
            startBattle(*h);
            ++battles;
            pState.ResumeTiming();
        }
    }
    pState.counters["battles"] = battles;
    pState.counters["soldiers"] =
        static_cast<double>(manager(*h).blueSoldiers().size() + manager(*h).redSoldiers().size());
}
BENCHMARK(BM_BattleFrameWithHud)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
