// The notification list made again from 1,000 stored notifications (as after a load or a change
// of the controlled player), beside building the same 1,000 labels bare: an entry is a label
// with its icon in a list item, so the list's own share is the items, the replay and the
// layout's bookkeeping over the labels' mark-up. The whole game starts in this process on a
// virtual display, as the game GUI's tests start it; the program stands two folders below the
// build, where the game finds its data.
#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/Support/HUDGame.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = brennix::bench::hudNotificationCount;
using brennix::bench::HUDGame;

HUDGame& getGame() { return brennix::bench::getHUDGame(); }

brennix::gui::world::NotificationList& notificationList(HUDGame& game)
{
    return *game.game->getGUI().getWorldScreen()->getWorldHUD()->getNotificationList();
}

// The list made again, laid out, and its old entries deleted.
void rebuildList(HUDGame& game)
{
    brennix::gui::GUI& gui = game.game->getGUI();
    notificationList(game).rebuild();
    gui.rearrange();
    gui.clearDeletionQueue();
}

// The same icons and captions as labels and images in a plain container, laid out, then dropped.
void buildLabelsBare(HUDGame& game)
{
    brennix::gui::GUI& gui = game.game->getGUI();
    ferun::gui::Container& parent = *gui.getWorldScreen()->getWorldHUD();
    auto column = std::make_unique<ferun::gui::Container>(gui);
    for (int entry = 0; entry < entryCount; ++entry) {
        auto icon = std::make_unique<ferun::gui::Image>(gui);
        icon->setTexture(game.icons[static_cast<std::size_t>(entry)]);
        column->addOwnedChild(std::move(icon));
        auto label = std::make_unique<ferun::gui::Label>(gui);
        label->setCaption(ferun::core::UTF32String(game.summaries[static_cast<std::size_t>(entry)]));
        column->addOwnedChild(std::move(label));
    }
    ferun::gui::Container& added = *column;
    parent.addOwnedChild(std::move(column));
    gui.rearrange();
    added.removeFromParent();
}

void BM_NotificationListOf1000(benchmark::State& state)
{
    HUDGame& game = getGame();
    for (auto _ : state) {
        rebuildList(game);
    }
    if (notificationList(game).getItemCount() < static_cast<std::size_t>(entryCount)) {
        state.SkipWithError("The list did not show every stored notification.");
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
    state.counters["ratioToBareLabels"] =
        ferun::bench::interleavedRatio([&] { rebuildList(game); }, [&] { buildLabelsBare(game); }, 3, 2);
}
BENCHMARK(BM_NotificationListOf1000)->Unit(benchmark::kMillisecond);

void BM_BareLabelsOf1000(benchmark::State& state)
{
    HUDGame& game = getGame();
    for (auto _ : state) {
        buildLabelsBare(game);
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}
BENCHMARK(BM_BareLabelsOf1000)->Unit(benchmark::kMillisecond);

} // namespace
