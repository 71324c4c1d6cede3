// The shop on the real game, headless: opening it on a tab, from the view's enable (the tab strip, the
// badge, the tab's pooled items filled anew) to the end of the first frame that draws it.
#include "data/GameData.h"
#include "data/ShopGroup.h"
#include "engine/ui/UiEvents.h"
#include "screens/ShopView.h"
#include "tests/testkit/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// pState.range(0): the tab (0 crates, 1 offers).
void BM_OpenShop(benchmark::State& pState) {
    auto h = std::make_unique<testkit::GameHarness>();
    GameData::instance()->setLevelToPlay(20);
    h->reboot();
    GameData::instance()->shop().onShopRefresh();
    eng::ui::UiEvents& events = eng::ui::UiEvents::of(h->engine());
    ShopView::currentTab = static_cast<int>(pState.range(0));
    for (auto _ : pState) {
        events.send("GoTo MenuShop");
        h->runFrames(1);
        pState.PauseTiming();
        events.send("GoTo MenuHome");
        h->runFrames(1);
        pState.ResumeTiming();
    }
    if (!h->visible("Canvas/MenuHome")) pState.SkipWithError("the shop did not close");
}
BENCHMARK(BM_OpenShop)
    ->Arg(ShopView::SHOP_TAB_CHEST)
    ->Arg(ShopView::SHOP_TAB_OFFER)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
