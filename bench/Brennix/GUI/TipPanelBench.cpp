// One evaluation of the tip panel over the whole catalogue, as it runs twice a second, beside a
// bare loop that asks the same tips' conditions and nothing else. The selection is an own unit,
// and every tip that applies to the situation counts as shown already: the evaluation walks all
// 57 tips, reading the shown list for each and asking the conditions of the others, and shows
// none. The panel's own share is the reading of the shown list and its checks of the screens;
// the per-evaluation time is also put beside the half second it runs in.
#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/Support/HUDGame.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"

#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <stdexcept>
#include <string>

namespace {

struct TipSituation {
    brennix::gui::world::TipPanel* panel = nullptr;
    const brennix::world::Unit* unit = nullptr;
    std::set<int> unshown;
};

TipSituation& getSituation()
{
    static TipSituation made = [] {
        TipSituation situation;
        brennix::gui::GUI& gui = brennix::bench::getHUDGame().game->getGUI();
        brennix::world::World& world = gui.getWorld();
        brennix::gui::world::SelectionController& selection = gui.getWorldScreen()->getSelectionController();
        for (brennix::world::Unit* unit : world.getControlledPlayer().getUnits()) {
            if (unit->findTile() != nullptr && unit->isMobile()) {
                selection.selectUnit(*unit);
                situation.unit = unit;
                break;
            }
        }
        if (situation.unit == nullptr) {
            throw std::runtime_error("The controlled player has no unit to select.");
        }
        situation.panel = gui.getTipPanel();
        ferun::core::Configuration& configuration = gui.getApplication().getCore()->getConfiguration();
        brennix::gui::tip::resetShownTips(configuration);
        for (const auto& tip : situation.panel->getTips()) {
            if (tip->isApplicable() || tip->isApplicableToUnit(*situation.unit)) {
                brennix::gui::tip::setTipShown(configuration, tip->getId());
            } else {
                situation.unshown.insert(tip->getId());
            }
        }
        configuration.setBool("General/ShowTips", true);
        return situation;
    }();
    return made;
}

void evaluatePanel(TipSituation& situation) { situation.panel->showNextTip(); }

int askConditions(const TipSituation& situation)
{
    int applicable = 0;
    for (const auto& tip : situation.panel->getTips()) {
        if (situation.unshown.count(tip->getId()) != 0) {
            applicable += tip->isApplicable() || tip->isApplicableToUnit(*situation.unit) ? 1 : 0;
        }
    }
    return applicable;
}

void BM_TipPanelEvaluation(benchmark::State& state)
{
    TipSituation& situation = getSituation();
    for (auto _ : state) {
        evaluatePanel(situation);
    }
    if (situation.panel->isVisible()) {
        state.SkipWithError("A tip was shown: the situation changed under the benchmark.");
        return;
    }
    state.counters["tipsAsked"] = static_cast<double>(situation.unshown.size());
    state.counters["ratioToBareConditions"] = ferun::bench::interleavedRatio(
        [&] { evaluatePanel(situation); }, [&] { benchmark::DoNotOptimize(askConditions(situation)); }, 20, 50);
    const auto start = std::chrono::steady_clock::now();
    constexpr int calls = 200;
    for (int call = 0; call < calls; ++call) {
        evaluatePanel(situation);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
    state.counters["shareOfHalfSecond"] = seconds / brennix::gui::world::TipPanel::refreshSeconds;
}
BENCHMARK(BM_TipPanelEvaluation)->Unit(benchmark::kMicrosecond);

void BM_BareTipConditions(benchmark::State& state)
{
    TipSituation& situation = getSituation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(askConditions(situation));
    }
}
BENCHMARK(BM_BareTipConditions)->Unit(benchmark::kMicrosecond);

} // namespace
