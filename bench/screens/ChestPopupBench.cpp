// A chest popup on the real game, headless: its opening (the popup made from its template, the figure
// started, to the end of the first frame) and the whole opening to its buttons (the figure's run, the
// reveal with its grant and save, the cell's pop-in). The troop each opening grants is taken away again
// outside the timing, so every iteration saves the same profile.
#include "data/GameData.h"
#include "data/GameReward.h"
#include "data/SlotManager.h"
#include "engine/ui/Popups.h"
#include "screens/ChestPopups.h"
#include "screens/GameUI.h"
#include "tests/testkit/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Takes away the troops that are not in pKeep.
void dropNewTroops(SlotManager& pRoster, const std::vector<SlotData*>& pKeep) {
    std::vector<SlotData*> added;
    for (SlotData* s : pRoster.slots())
        if (std::find(pKeep.begin(), pKeep.end(), s) == pKeep.end()) added.push_back(s);
    for (SlotData* s : added)
        if (pRoster.moveUnitToBarrack(s)) pRoster.removeUnitFromBarrack(s);
    while (!pRoster.store().empty())
        pRoster.removeUnitFromBarrack(pRoster.store().back());
}

// pState.range(0): 0 to the end of the first frame, 1 to the buttons.
void BM_ChestPopupOpening(benchmark::State& pState) {
    const bool whole = pState.range(0) == 1;
    testkit::GameHarness h;
    GameData::instance()->setLevelToPlay(12);
    h.reboot();
    SlotManager& roster = *GameData::instance()->slotManager();
    const std::vector<SlotData*> keep = roster.slots();
    auto chest = GameReward::createUnitChest({600, 300, 100, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    eng::ui::Popups& popups = eng::ui::Popups::of(h.engine());
    int frames = 0;
    for (auto _ : pState) {
        PopupChestReward* popup = GameUI::showPopupChestReward(*chest, false, {});
        h.runFrames(1);
        ++frames;
        if (whole && popup != nullptr)
            while (!popup->chesttHub->activeInHierarchy()) {
                h.runFrames(1);
                ++frames;
            }
        pState.PauseTiming();
        (void)popups.closeTop();
        h.runFrames(1);
        dropNewTroops(roster, keep);
        pState.ResumeTiming();
    }
    pState.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChestPopupOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
