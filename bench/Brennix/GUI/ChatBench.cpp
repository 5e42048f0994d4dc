// The world HUD's chat holding its 200 newest lines, each a peer's line of 4 KiB, the longest the
// host delivers: the time to take them in and show them, and what the chat box holds once a frame
// has drawn them, beside the lines' own text. A line is cut to what a chat box takes, and its
// label keeps one run of text per wrapped line (not one per word, each with its style and mesh),
// so a line costs about its text and glyphs. The whole game starts in this process on a virtual
// display, as for the HUD's other benchmarks.
#include "Brennix/Application.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/Support/HUDGame.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/ChatMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/GUI/List.h"

#include "Support/Allocations.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t chatLineCount = ferun::core::limits::maxChatLinesShown;

using brennix::bench::HUDGame;

brennix::gui::ChatContainer& chatOf(HUDGame& game)
{
    return *game.game->getGUI().getWorldScreen()->getWorldHUD()->getChatContainer();
}

// Words up to the longest line the host delivers, a different one for each line.
std::string longLine(std::uint32_t index)
{
    std::string line;
    while (line.size() < ferun::core::limits::maxChatTextLength) {
        line += "word" + std::to_string(index) + " ";
    }
    line.resize(ferun::core::limits::maxChatTextLength);
    return line;
}

// The lines as the server's session list brings them to the host's chat, and a frame that lays
// them out and draws them.
void fillChat(HUDGame& game)
{
    brennix::network::Server& server = game.game->getApplication().getNetwork()->getGameServer();
    const std::uint32_t sender = game.game->getWorld().getControlledPlayer().getID();
    brennix::gui::ChatContainer& chat = chatOf(game);
    for (std::uint32_t index = 0; index < chatLineCount; ++index) {
        chat.onMessage(brennix::network::ChatMessage(&server, -1, sender, -1, longLine(index)));
    }
    game.game->draw();
}

// An empty chat, its lines' components deleted.
void emptyChat(HUDGame& game)
{
    chatOf(game).clear();
    game.game->draw();
    game.game->getGUI().clearDeletionQueue();
}

HUDGame& getChatGame()
{
    HUDGame& game = brennix::bench::getHUDGame();
    // A network game's HUD shows its chat.
    game.game->getWorld().getWorldParameters().multiplayer = true;
    game.game->getGUI().getWorldScreen()->getWorldHUD()->refreshChat();
    return game;
}

void BM_ChatOf200LinesOf4KiB(benchmark::State& state)
{
    HUDGame& game = getChatGame();
    for (auto _ : state) {
        state.PauseTiming();
        emptyChat(game);
        state.ResumeTiming();
        fillChat(game);
    }
    if (chatOf(game).getOutputList()->getItemCount() != chatLineCount) {
        state.SkipWithError("The chat did not keep its newest lines.");
    }
    // What the filled box holds, counted from an empty one: the heap's bytes still held after the
    // frame, beside the bytes of the lines' text as they came.
    emptyChat(game);
    ferun::bench::allocations::start();
    fillChat(game);
    ferun::bench::allocations::stop();
    const double held = static_cast<double>(ferun::bench::allocations::getHeldBytes());
    const double text = static_cast<double>(chatLineCount) * static_cast<double>(ferun::core::limits::maxChatTextLength);
    state.counters["heldBytesPerLine"] = held / chatLineCount;
    state.counters["textBytesPerLine"] = text / chatLineCount;
    state.counters["ratioToText"] = held / text;
    state.SetItemsProcessed(state.iterations() * chatLineCount);
}
BENCHMARK(BM_ChatOf200LinesOf4KiB)->Unit(benchmark::kMillisecond);

} // namespace
