#pragma once

#include "Brennix/GUI/Support/GUIGame.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::bench {

// The stored notifications the game starts with.
constexpr int hudNotificationCount = 1000;

// The small map's game on a virtual display, started once for the HUD's benchmarks, as the game
// GUI's tests start it: the world screen of a new game, the computer players done, and 1,000
// notifications of the controlled player's city growing, stored in this turn so that each is
// current.
struct HUDGame {
    std::unique_ptr<brennix::test::GUIGame> game;
    std::vector<std::string> summaries;
    std::vector<std::string> icons;
};

HUDGame& getHUDGame();

} // namespace brennix::bench
